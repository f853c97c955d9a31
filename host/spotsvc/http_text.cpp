/*
 * Text helpers for the service's request handling: case-insensitive comparison, query lookup with
 * percent decoding, and base64 in both directions over the 64-character table kBase64.
 */
#include "http_text.h"

#include <cctype>

namespace spotsvc {

namespace {
// -1 marks a character that is not a hex digit, so PercentDecode copies that '%' unchanged.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after '%'; a "%4" at the very end, or "%zz", is copied
    // literally.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (text[i] == '+') {
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string QueryValue(const std::string& query, const std::string& name) {
  size_t start = 0;
  // The <= lets a trailing empty pair be examined. The first pair whose name matches wins, and a
  // name without '=' gives an empty value.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    size_t eq = pair.find('=');
    if (EqualsNoCase(pair.substr(0, eq), name))
      return eq == std::string::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
    start = end + 1;
  }
  return std::string();
}

// Bits are emitted six at a time from the top of the accumulator. For "M" (0x4D), 19 ('T') is
// emitted, the two remaining bits are shifted up to 16 ('Q'), and padding gives "TQ==". Only low
// bits are ever read, so older bits shifted out do not matter.
std::string Base64Encode(const std::string& bytes) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (unsigned char c : bytes) {
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kBase64[(bits >> count) & 63];
    }
  }
  if (count > 0) out += kBase64[(bits << (6 - count)) & 63];
  while (out.size() % 4) out += '=';
  return out;
}

// Stops at the first character outside the table, such as '=' padding. Leftover bits fewer than
// eight are dropped.
std::string Base64Decode(const std::string& text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const char* p = c ? std::char_traits<char>::find(kBase64, 64, c) : nullptr;
    if (!p) break;
    bits = (bits << 6) | static_cast<unsigned>(p - kBase64);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace spotsvc
