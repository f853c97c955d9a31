/*
 * Converts code page 1251 text to and from wide text through UTF-16. The static_assert ensures
 * wchar_t matches char16_t, so Narrow may reinterpret the buffer.
 */
#include "win_text.h"

#include "persist/cp1251.h"

namespace persist {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

std::wstring Wide(std::string_view cp1251) {
  const std::u16string text = Cp1251ToUtf16(cp1251);
  return std::wstring(text.begin(), text.end());
}

std::string Narrow(std::wstring_view wide) {
  return Utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace persist
