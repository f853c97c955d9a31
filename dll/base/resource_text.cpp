/*
 * Turns string-table entries into code page 1251 text and formats printf-style templates into a
 * string sized by a first, measuring pass.
 */
#include "resource_text.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "module_handle.h"

namespace zv {

std::string LoadResourceText(UINT id) {
  const wchar_t* text = nullptr;
  // With a zero buffer size LoadStringW gives a read-only pointer into the resource itself.
  int length = LoadStringW(ModuleHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) throw std::runtime_error("resource text " + std::to_string(id) + " missing");
  // The resource text carries no zero terminator, so its length bounds the copy.
  return WideToCp1251(std::wstring(text, static_cast<size_t>(length)));
}

std::string FormatText(const std::string& format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring call consumes the argument list, so a copy is kept for the writing pass.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format.c_str(), args);
  va_end(args);
  std::string out;
  // A format error (negative n) or an empty result gives an empty string.
  if (n > 0) {
    // One extra byte for the terminator vsnprintf writes: for n = 5 the buffer holds 6, then is
    // cut back to 5.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[0], out.size(), format.c_str(), again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

}  // namespace zv
