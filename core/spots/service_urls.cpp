#include "spots/service_urls.h"

namespace zedeveze::spots {

std::string SpotsPageUrl(std::string_view base, int count) {
  std::string url(base);
  url += "/DxSpots.aspx?count=";
  url += std::to_string(count);
  url += "&range=1";
  return url;
}

std::string PostSpotUrl(std::string_view base, std::string_view operatorCallsign,
                        std::string_view dxCallsign, std::string_view frequency,
                        std::string_view info) {
  std::string url(base);
  url += "/SendSpot.aspx?callSign=";
  url += PercentEncode(operatorCallsign);
  url += "&dxCallSign=";
  url += PercentEncode(dxCallsign);
  url += "&frequency=";
  url += PercentEncode(frequency);
  url += "&info=";
  url += PercentEncode(info);
  return url;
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
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace zedeveze::spots
