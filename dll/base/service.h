// Where the web cluster service is reached: always its own address. Nothing in the environment
// redirects it; tests and demonstrations reach a local service through the host's proxy settings.
#pragma once

#include <windows.h>

#include <string>

namespace zv {

// The service's host as given to the host program's service list.
extern const char kServiceDomainName[];  // "dxtarvik.example"

// "http://dxtarvik.example".
std::string ServiceBase();

// A request template of the string table (ZV_RES_SPOTS_URL, ZV_RES_POST_URL), which names the
// service by ServiceBase().
std::string ServiceRequestTemplate(UINT id);

}  // namespace zv
