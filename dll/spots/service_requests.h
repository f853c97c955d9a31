// The two requests to the web cluster service, from the request templates of the string table
// with the service's base in front (ServiceRequestTemplate).
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The spots page for `count` spots.
std::string SpotsPageRequest(int count);

// A spot posting; the four values are percent-encoded as code page 1251 bytes.
std::string PostSpotRequest(std::string_view operatorCallsign, std::string_view dxCallsign,
                            std::string_view frequency, std::string_view info);

}  // namespace zv
