#include "debug_trace.h"

#include <windows.h>

#include "core/trace/trace.h"

namespace zv {

namespace {

// Appends code page 1251 text to a fixed buffer: no allocation, so that an error of memory
// itself can be traced.
size_t Append(wchar_t* buffer, size_t used, size_t size, std::string_view text) {
  if (used >= size - 1 || text.empty()) return used;
  const int room = static_cast<int>(size - 1 - used);
  const int length = text.size() > static_cast<size_t>(room) ? room : static_cast<int>(text.size());
  const int n = MultiByteToWideChar(1251, 0, text.data(), length, buffer + used, room);
  return used + (n > 0 ? static_cast<size_t>(n) : 0);
}

void ToDebugger(std::string_view where, std::string_view cause) noexcept {
  wchar_t line[1024];
  size_t used = Append(line, 0, 1024, "zedeveze: ");
  used = Append(line, used, 1024, where);
  used = Append(line, used, 1024, ": ");
  used = Append(line, used, 1024, cause);
  used = Append(line, used, 1024, "\n");
  line[used] = L'\0';
  OutputDebugStringW(line);
}

}  // namespace

void StartDebugTrace() noexcept { SetTraceSink(&ToDebugger); }

}  // namespace zv
