// The plug-in's settings file as the options dialog leaves it, written by the stand-in host for
// a demonstration or a test: <data>\ZEDeveze\configuration.xml, read by TambRun.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// Writes Interval (milliseconds) and RecordCount below `dataPath` (code page 1251, no trailing
// backslash), making the folder. False when the file cannot be written.
bool WritePluginSettings(const std::string& dataPath, uint32_t interval, int32_t recordCount);

}  // namespace standin
