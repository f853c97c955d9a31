/*
 * Reads the host executable's path from Windows and derives its code page 1251 form and its bare
 * file name.
 */
#include "process_path.h"

#include <windows.h>

#include <vector>

#include "win_text.h"

namespace zv {

std::wstring ProcessExePathW() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A count equal to the buffer size means the path was cut short, so only a smaller count is
    // taken as complete.
    if (n < path.size()) return std::wstring(path.data(), n);
    path.resize(path.size() * 2);
    // Sizes run 260, 520, up to 16640; the next doubling, 33280, is past the limit and gives an
    // empty path.
    if (path.size() > 32768) return std::wstring();
  }
}

std::string ProcessExePath() { return zv::WideToCp1251(ProcessExePathW()); }

std::string ProcessExeFileName() {
  const std::string path = ProcessExePath();
  // Either separator counts; a path with none is returned whole.
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace zv
