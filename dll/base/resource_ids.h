// Identifiers of the plug-in's resource texts (string table in zedeveze.rc). Shared by the
// resource script and the code, so plain macros only.
#pragma once

#define ZV_RES_SPOTS_URL 64944        // spots page request, %d = number of spots
#define ZV_RES_NOT_CONNECTED 64945    // status text of a failed refresh
#define ZV_RES_POST_URL 64975         // spot posting request, four %s
#define ZV_RES_WRONG_LIBRARY 65108    // EbrnAPI: library without its entry point, %s = file name
#define ZV_RES_LOAD_FAILED 65109      // EbrnAPI: library not loaded, %s = file name
#define ZV_RES_XML_TEMPLATE 65110     // empty settings document
