/*
 * Gives the fixed service address and loads request templates from the plug-in's string table.
 */
#include "service.h"

#include "resource_text.h"

namespace zv {

const char kServiceDomainName[] = "dxtarvik.example";

std::string ServiceBase() { return std::string("http://") + kServiceDomainName; }

std::string ServiceRequestTemplate(UINT id) { return LoadResourceText(id); }

}  // namespace zv
