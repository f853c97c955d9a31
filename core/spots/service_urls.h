// The two requests to the web cluster service, composed from the request templates the plug-in
// keeps in its string table (the service's base already in front of the path).
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The spots page: the template's "%d" replaced by `count` in decimal.
std::string SpotsPageUrl(std::string_view urlTemplate, int count);

// A posting: the template's four "%s" replaced, in order, by the operator's callsign, the DX
// callsign, the frequency and the information, each percent-encoded, so that no byte of a value
// can add a parameter, end the request line or start a header.
std::string PostSpotUrl(std::string_view urlTemplate, std::string_view operatorCallsign,
                        std::string_view dxCallsign, std::string_view frequency,
                        std::string_view info);

// Every byte except ASCII letters, digits and - . _ ~ as %XX (upper-case hex); the bytes are the
// text's own (code page 1251).
std::string PercentEncode(std::string_view bytes);

}  // namespace zv
