// The two requests to the web cluster service.
#pragma once

#include <string>
#include <string_view>

namespace zedeveze::spots {

// The service, unless ZEDEVEZE_SERVICE names another "http://host[:port]".
inline constexpr char kDefaultServiceBase[] = "http://dxtarvik.example";

// base + "/DxSpots.aspx?count=<count>&range=1".
std::string SpotsPageUrl(std::string_view base, int count);

// base + "/SendSpot.aspx?callSign=%s&dxCallSign=%s&frequency=%s&info=%s", each value
// percent-encoded, so that no byte of a value can change the request.
std::string PostSpotUrl(std::string_view base, std::string_view operatorCallsign,
                        std::string_view dxCallsign, std::string_view frequency,
                        std::string_view info);

// Every byte except ASCII letters, digits and - . _ ~ as %XX (upper-case hex); the bytes are the
// text's own (code page 1251).
std::string PercentEncode(std::string_view bytes);

}  // namespace zedeveze::spots
