// Numbers as the spot table reads and shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// A decimal number written with the given decimal separator: optional sign, digits with at most
// one separator, optional exponent (e or E, optional sign, digits); spaces around it are allowed.
// Anything else, or a value that is not finite, gives nothing.
std::optional<double> ParseDecimal(std::string_view text, char decimalSeparator);

// A whole number in the 32-bit range: optional sign and digits, spaces around it allowed.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The shortest general decimal form that reads back as the same number (14, 3.5, 1e+20), with the
// given decimal separator.
std::string FormatReal(double value, char decimalSeparator);

// Rounded to the nearest whole number, a value exactly halfway going to the even neighbour;
// nothing when it is not finite or leaves the 32-bit range.
std::optional<std::int32_t> RoundHalfEven(double value);

}  // namespace zv
