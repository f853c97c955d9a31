/*
 * Builds the spots-page and spot-posting URLs by filling request templates from the string table,
 * each prefixed with the service base by ServiceRequestTemplate.
 */
#include "service_requests.h"

#include "dll/base/resource_ids.h"
#include "dll/base/service.h"
#include "core/spots/service_urls.h"

namespace zv {

// The count goes to SpotsPageUrl as given.
std::string SpotsPageRequest(int count) {
  return SpotsPageUrl(ServiceRequestTemplate(ZV_RES_SPOTS_URL), count);
}

std::string PostSpotRequest(std::string_view operatorCallsign, std::string_view dxCallsign,
                            std::string_view frequency, std::string_view info) {
  return PostSpotUrl(ServiceRequestTemplate(ZV_RES_POST_URL), operatorCallsign, dxCallsign,
                                      frequency, info);
}

}  // namespace zv
