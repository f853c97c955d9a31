#include "runtime_libs.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "module_state.h"
#include "process_path.h"
#include "resource_ids.h"
#include "resource_text.h"

// dariviv.dll, bound at load (import library from host/libs/dariviv.def).
extern "C" {
int16_t __stdcall lbCreateGUID(char* buffer);
int16_t __stdcall lbReplaceIntegerChar(uint32_t typed, char* replacement);
}

namespace zv {

namespace {

const char kFileLibrary[] = "durerod.dll";
const wchar_t kFileLibraryW[] = L"durerod.dll";
const char kAppDataEntry[] = "fsGetAppDataPath";
constexpr size_t kAppDataBufferSize = 261;
constexpr size_t kGuidBufferSize = 101;

using AppDataPathFn = int16_t(__stdcall*)(HWND window, char* buffer);

// The buffer's text up to its first zero byte, or all of it when there is none.
std::string_view BufferText(const char* buffer, size_t size) {
  const void* zero = std::memchr(buffer, 0, size);
  return std::string_view(buffer, zero ? static_cast<const char*>(zero) - buffer : size);
}

// Unloads the library however the lookup ends.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(HMODULE h) : h_(h) {}
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  ~LoadedLibrary() { FreeLibrary(h_); }
  HMODULE get() const { return h_; }

 private:
  HMODULE h_;
};

// The library with a reference of our own: the copy already in the process (the host's), or the
// one in the host executable's folder, loaded by its full path. Never one found by name in the
// current folder or on PATH, where anyone may put a file of that name. Null when neither is.
HMODULE LoadFileLibrary() {
  HMODULE module = nullptr;
  if (GetModuleHandleExW(0, kFileLibraryW, &module)) return module;
  std::wstring path = ProcessExePathW();
  const size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return nullptr;
  path.resize(cut + 1);
  path += kFileLibraryW;
  // Its own imports are looked for in its folder first, as for a library loaded by name there.
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

std::string GetAppDataPath() {
  HMODULE module = LoadFileLibrary();
  if (!module) throw EbrnAPI(FormatText(LoadResourceText(ZV_RES_LOAD_FAILED), kFileLibrary));
  LoadedLibrary library(module);
  auto entry = reinterpret_cast<AppDataPathFn>(
      reinterpret_cast<void*>(GetProcAddress(library.get(), kAppDataEntry)));
  if (!entry) throw EbrnAPI(FormatText(LoadResourceText(ZV_RES_WRONG_LIBRARY), kFileLibrary));
  char buffer[kAppDataBufferSize] = {};
  if (entry(AppHandle(), buffer) == 0) return std::string();
  return std::string(BufferText(buffer, sizeof buffer));
}

std::string CreateGUIDString() {
  std::string id;
  CreateGUIDString(id);
  return id;
}

void CreateGUIDString(std::string& out) {
  char buffer[kGuidBufferSize] = {};
  if (lbCreateGUID(buffer) == 0)
    out.clear();
  else
    out.assign(BufferText(buffer, sizeof buffer));
}

char ReplaceIntegerChar(char typed) {
  char replacement = '\0';
  lbReplaceIntegerChar(static_cast<unsigned char>(typed), &replacement);
  return replacement;
}

}  // namespace zv
