/*
 * Bridges the W API's wchar_t text and the char16_t converters of the fixed code page 1251 layer.
 */
#include "win_text.h"

#include <windows.h>

#include "core/persist/cp1251.h"

namespace zv {

// The reinterpret_cast in WideToCp1251 depends on this size match.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

std::wstring Cp1251ToWide(std::string_view text) {
  const std::u16string wide = Cp1251ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string WideToCp1251(std::wstring_view text) {
  return Utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

char UserLocaleChar(unsigned long localeItem, char fallback) {
  wchar_t buffer[8] = {};
  // The count includes the terminator, so fewer than two means the item is empty.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, localeItem, buffer, 8) < 2) return fallback;
  const std::string narrow = WideToCp1251(std::wstring_view(buffer, 1));
  // Only the first character is converted; an empty conversion falls back too.
  return narrow.empty() ? fallback : narrow[0];
}

}  // namespace zv
