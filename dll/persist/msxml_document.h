// Reading a settings file through the platform's XML document object (MSXML over COM).
#pragma once

#include <memory>
#include <string>

#include "core/persist/settings_document.h"

namespace zv {

// Null when the file cannot be read, is larger than 1 MiB, is not well-formed or has no
// "Configuration" element.
std::unique_ptr<SettingsDocument> OpenSettingsDocument(const std::string& path);

}  // namespace zv
