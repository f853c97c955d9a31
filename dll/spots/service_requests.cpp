#include "spots/service_requests.h"

#include "plugin/resource_ids.h"
#include "plugin/service.h"
#include "spots/service_urls.h"

namespace zv {

std::string SpotsPageRequest(int count) {
  return zedeveze::spots::SpotsPageUrl(ServiceRequestTemplate(ZV_RES_SPOTS_URL), count);
}

std::string PostSpotRequest(std::string_view operatorCallsign, std::string_view dxCallsign,
                            std::string_view frequency, std::string_view info) {
  return zedeveze::spots::PostSpotUrl(ServiceRequestTemplate(ZV_RES_POST_URL), operatorCallsign, dxCallsign,
                                      frequency, info);
}

}  // namespace zv
