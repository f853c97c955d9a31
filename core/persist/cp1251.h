// Code page 1251 <-> UTF-8, independent of the system's code pages.
#pragma once

#include <string>
#include <string_view>

namespace zv {

std::string Cp1251ToUtf8(std::string_view text);
// Characters that code page 1251 lacks become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1251(std::string_view text);

// UTF-16 (Windows wide text) <-> code page 1251; characters outside code page 1251 become '?'.
std::u16string Cp1251ToUtf16(std::string_view text);
std::string Utf16ToCp1251(std::u16string_view text);

// One code page 1251 byte as a Unicode code point, and back (-1 when there is no such byte).
char32_t Cp1251ToUnicode(unsigned char byte);
int UnicodeToCp1251(char32_t code);

// The byte's lower-case letter in code page 1251 (Latin and Cyrillic letters); other bytes as
// they are.
unsigned char Cp1251Lower(unsigned char byte);
// Equal ignoring the letter case of code page 1251 text.
bool EqualsIgnoreCase1251(std::string_view a, std::string_view b);

}  // namespace zv
