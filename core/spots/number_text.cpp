/*
 * Reads and writes numbers as the spot table uses them, with the caller's decimal separator. Texts
 * are checked by hand and then passed to std::from_chars or to_chars, which ignore the process
 * locale. The separator becomes '.' on the way in and goes back on the way out. RoundHalfEven
 * turns a real into a 32-bit whole number.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>

namespace zv {
namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseDecimal(std::string_view text, char decimalSeparator) {
  std::string_view s = TrimSpaces(text);
  // Checked by hand, then handed to from_chars (which ignores the process locale).
  std::size_t i = 0, digits = 0, separatorAt = std::string_view::npos;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == decimalSeparator) {
    separatorAt = i;
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  }
  // Digits are counted on both sides of the separator, so ".5" and "5." pass but a lone separator
  // or a bare sign does not.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) ++expDigits;
    // An exponent mark must be followed by digits: "1e" and "1e+" are refused.
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  // from_chars takes no leading "+" and no other separator than '.': the text without the one,
  // and copied with '.' for the other.
  if (s.front() == '+') {
    s.remove_prefix(1);
    // separatorAt was measured before the '+' was cut, so it moves down one.
    if (separatorAt != std::string_view::npos) --separatorAt;
  }
  std::string copy;
  if (separatorAt != std::string_view::npos && decimalSeparator != '.') {
    copy.assign(s.data(), s.size());
    copy[separatorAt] = '.';
    s = copy;
  }
  double value = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  std::string_view s = TrimSpaces(text);
  // Only the '+' is cut; the check after it refuses "+-5", a lone "-" and an empty text.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || !(IsDigit(s.front()) || (s.front() == '-' && s.size() > 1 && IsDigit(s[1]))))
    return std::nullopt;
  std::int32_t value = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  // A value beyond the int32 range makes from_chars report an error. A read that stops early, as
  // with "12a", ends before the end of the text.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string FormatReal(double value, char decimalSeparator) {
  char buf[64];
  // With no format given, to_chars writes the shortest text that reads back as the same value.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (decimalSeparator == '.') return s;
  for (char& c : s)
    if (c == '.') c = decimalSeparator;
  return s;
}

std::optional<std::int32_t> RoundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = std::floor(value);
  const double diff = value - r;
  // 2.5 has floor 2, which is even, so it stays 2; 3.5 has floor 3, which is odd, so it goes to 4;
  // -2.5 has floor -3, which is odd, so it goes to -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // The range is checked after rounding: 2147483647.4 passes, but 2147483647.5 rounds to
  // 2147483648 and is refused.
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

}  // namespace zv
