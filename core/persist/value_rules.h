// The value rules of the settings files: how each property kind is written as text and read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "property.h"

namespace zv {

// What a "Float" text that does not convert reads as.
constexpr double kUnconvertedFloat = 16777215.0;

// The `type` attribute for a kind: "Integer", "Float", "String"; null for a kind not stored.
const char* TypeNameOf(PropKind kind);

// Decimal text of an ordinal: the low 32 bits as a signed number, so an unsigned 32-bit value of
// 2147483648 or more is written negative and reads back to the same bits.
std::string FormatOrdinal(int64_t value);

// A decimal integer: optional sign and digits, with blanks around it tolerated, within the
// signed 32-bit range. Nothing else converts.
std::optional<int32_t> ParseInteger(std::string_view text);

// General format, at most 15 significant digits, `separator` as the decimal separator:
// fixed notation for magnitudes from 0.00001 below 1E15, otherwise mantissa and "E" exponent.
std::string FormatFloat(double value, char separator);

// Digits with an optional sign, `separator`, fraction and exponent; kUnconvertedFloat otherwise.
double ParseFloat(std::string_view text, char separator);

}  // namespace zv
