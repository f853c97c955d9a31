/*
 * Turns property values into the text of the settings files and reads them back: type names for
 * the type attribute, ordinals as signed 32-bit decimals, strictly checked integers, and floats in
 * a general format with a chosen decimal separator. ParseFloat relies on ParseDecimal and falls
 * back to kUnconvertedFloat, so a bad float text never fails the read.
 */
#include "value_rules.h"

#include "core/spots/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

const char* TypeNameOf(PropKind kind) {
  if (kind == PropKind::Float) return "Float";
  if (kind == PropKind::String) return "String";
  if (kind == PropKind::Unsupported) return nullptr;
  return "Integer";
}

std::string FormatOrdinal(int64_t value) {
  // Only the low 32 bits are kept: 4294967295 has bits 0xFFFFFFFF and is written "-1", and
  // ParseInteger of "-1" gives those bits back.
  const auto bits = static_cast<uint32_t>(static_cast<uint64_t>(value));
  return std::to_string(static_cast<int32_t>(bits));
}

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

static std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<int32_t> ParseInteger(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  // More than ten digits cannot fit 32 bits, and the limit keeps the magnitude far from int64
  // overflow.
  if (text.size() > 10) return std::nullopt;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // The asymmetric range admits -2147483648 but refuses +2147483648.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string FormatFloat(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  // 15 significant digits: d.dddddddddddddde[+-]x
  char buf[64];
  // One digit before the point and fourteen after gives 15 significant digits; the digits and
  // exponent are then taken apart and laid out again.
  std::snprintf(buf, sizeof buf, "%.14e", value);
  std::string_view s(buf);
  const bool negative = s[0] == '-';
  if (negative) s.remove_prefix(1);
  const size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += '0';
      out += separator;
      // 0.00123 has exponent -3: "0", the separator, two zeros, then "123".
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const size_t whole = static_cast<size_t>(exponent) + 1;
      // 1E14 gives digits "1" and exponent 14, padded to fifteen digits with no separator.
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += separator;
        out += digits.substr(whole);
      }
    }
  } else {
    // Outside exponents -5 to 14, 1.5E20 is written "1", the separator, "5E20"; 1E-6 becomes
    // "1E-6".
    out += digits[0];
    if (digits.size() > 1) {
      out += separator;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  }
  return out;
}

double ParseFloat(std::string_view text, char separator) {
  return ParseDecimal(TrimBlanks(text), separator).value_or(kUnconvertedFloat);
}

}  // namespace zv
