// The plug-in's resource texts (resource_ids.h), as code page 1251 bytes.
#pragma once

#include <windows.h>

#include <string>

#include "win_text.h"  // to show the texts on screen

namespace zv {

// The text under `id` in the plug-in's string table. Throws std::runtime_error when the module
// has no such text (a build fault, never a user's).
std::string LoadResourceText(UINT id);

// printf-style formatting of one of the plug-in's own format texts.
std::string FormatText(const std::string& format, ...);

}  // namespace zv
