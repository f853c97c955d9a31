// The placement file of a persistent window: read and applied when the window is made, written
// whole by an explicit save. Errors never reach the caller.
#pragma once

#include <string>

#include "core/persist/placement.h"
#include "core/persist/property.h"
#include "core/persist/settings_document.h"

namespace zv {

// Where placement files are read and written: the Windows storage unless a test gives its own
// (null restores the default).
void SetPlacementStorage(SettingsStorage* storage);

// Reads `file` and applies it to `window` and `properties`. A file that cannot be read whole is
// deleted; a missing one changes nothing.
void LoadPlacementFile(const std::string& file, PlacementWindow& window, const PropertyList& properties);

// Writes `file` (when its folder exists), replacing it whole; a failed write leaves the previous
// file as it was.
void SavePlacementFile(const std::string& file, const PlacementValues& values, const PropertyList& properties);

}  // namespace zv
