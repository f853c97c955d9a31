// Code page 1251 text (what the plug-in keeps and the host exchanges) <-> the UTF-16 text of the
// W API. The code page is fixed, whatever the system's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

namespace zv {

std::wstring Cp1251ToWide(std::string_view text);
// Characters that code page 1251 lacks become '?'.
std::string WideToCp1251(std::wstring_view text);

// The first character of a locale item of the user's locale (LOCALE_SDECIMAL, LOCALE_STIME) as
// a code page 1251 byte; `fallback` when the locale gives none.
char UserLocaleChar(unsigned long localeItem, char fallback);

}  // namespace zv
