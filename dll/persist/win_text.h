// Code page 1251 text <-> the wide text of the W API (fixed code page, not the ANSI one).
#pragma once

#include <string>
#include <string_view>

namespace persist {

std::wstring Wide(std::string_view cp1251);
std::string Narrow(std::wstring_view wide);

}  // namespace persist
