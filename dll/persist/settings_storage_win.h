// Settings files on Windows: read through the platform's XML document object, written whole
// through a temporary file in the same folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/persist/settings_document.h"

namespace zv {

// The one storage of the module (it keeps no state).
SettingsStorage& WindowsStorage();

// Writes the bytes to `path` + ".tmp", then moves that over `path`: the file is always the old
// or the new one, and a save cut short leaves only that temporary file, which the next save
// overwrites. Nothing is created when the folder does not exist; a read-only target is not
// replaced.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

// The whole file's bytes; false (and `bytes` empty) when it cannot be opened or read, or holds
// more than `maxBytes`.
bool ReadFileContents(const std::string& path, std::string& bytes, std::size_t maxBytes = SIZE_MAX);

// The user's decimal separator (LOCALE_SDECIMAL), '.' when it cannot be read.
char UserDecimalSeparator();

}  // namespace zv
