/*
 * Builds the two web-cluster request URLs by filling a template's placeholders in order. Posting
 * values are percent-encoded before they go in, so they cannot change the request's shape. "%d"
 * and "%s" are handled alike, and the value text goes in unchanged.
 */
#include "service_urls.h"

#include <initializer_list>

namespace zv {
namespace {

// The template with each "%d" or "%s" replaced by the next value, in order, and "%%" by "%".
// A placeholder without a value left is dropped; values without a placeholder are not used.
std::string FillTemplate(std::string_view urlTemplate, std::initializer_list<std::string_view> values) {
  std::string url;
  auto next = values.begin();
  for (std::size_t i = 0; i < urlTemplate.size(); ++i) {
    const char c = urlTemplate[i];
    // A '%' at the very end has '\0' after it, so it is copied as an ordinary character.
    const char after = i + 1 < urlTemplate.size() ? urlTemplate[i + 1] : '\0';
    if (c == '%' && (after == 'd' || after == 's')) {
      // The value is inserted as given; SpotsPageUrl passes the count already as decimal text.
      if (next != values.end()) url += *next++;
      ++i;
    } else if (c == '%' && after == '%') {
      url += '%';
      ++i;
    } else {
      url += c;
    }
  }
  return url;
}

}  // namespace

std::string SpotsPageUrl(std::string_view urlTemplate, int count) {
  // A template holding "n=%d" with count 25 gives "n=25".
  return FillTemplate(urlTemplate, {std::to_string(count)});
}

std::string PostSpotUrl(std::string_view urlTemplate, std::string_view operatorCallsign,
                        std::string_view dxCallsign, std::string_view frequency,
                        std::string_view info) {
  return FillTemplate(urlTemplate, {PercentEncode(operatorCallsign), PercentEncode(dxCallsign),
                                    PercentEncode(frequency), PercentEncode(info)});
}

std::string PercentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      // The high nibble comes first, in upper-case hex: a space (0x20) becomes "%20" and '&'
      // becomes "%26".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace zv
