// The plug-in's resource texts (resource_ids.h), as code page 1251 bytes.
#pragma once

#include <windows.h>

#include <string>

namespace zv {

// The text under `id` in the plug-in's string table. Throws std::runtime_error when the module
// has no such text (a build fault, never a user's).
std::string LoadResourceText(UINT id);

// printf-style formatting of one of the plug-in's own format texts.
std::string FormatText(const std::string& format, ...);

// Code page 1251 bytes to UTF-16 and back, for everything shown on screen.
std::wstring Cp1251ToWide(const std::string& text);
std::string WideToCp1251(const std::wstring& text);

}  // namespace zv
