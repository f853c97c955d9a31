// Where the web cluster service is reached.
#pragma once

#include <windows.h>

#include <string>

namespace zv {

// The service's host as given to the host program's service list.
extern const char kServiceDomainName[];  // "dxtarvik.example"

// "http://dxtarvik.example", or the value of ZEDEVEZE_SERVICE when it is set to
// "http://host[:port]" (a trailing slash is dropped). A value of any other form is ignored.
// Read at every call, so a change of the variable takes effect with the next request.
std::string ServiceBase();

// A request template of the string table (ZV_RES_SPOTS_URL, ZV_RES_POST_URL) with its scheme and
// host replaced by ServiceBase().
std::string ServiceRequestTemplate(UINT id);

}  // namespace zv
