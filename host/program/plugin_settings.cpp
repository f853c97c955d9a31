/*
 * Writes the plug-in's settings as one line of XML holding Interval and RecordCount, each typed
 * Integer, into configuration.xml in a subfolder of the data path.
 */
#include "plugin_settings.h"

#include <windows.h>

#include <cstdio>

namespace standin {

bool WritePluginSettings(const std::string& dataPath, uint32_t interval, int32_t recordCount) {
  const std::string folder = dataPath + "\\ZEDeveze";
  // Only the last folder is created, so dataPath must already exist. A failure, for example
  // because the folder exists, is ignored.
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string text = "<?xml version=\"1.0\" ?><Configuration><Interval type=\"Integer\">" +
                           std::to_string(interval) + "</Interval><RecordCount type=\"Integer\">" +
                           std::to_string(recordCount) + "</RecordCount></Configuration>";
  FILE* f = std::fopen((folder + "\\configuration.xml").c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // A short write and a failed close both give false.
  return std::fclose(f) == 0 && written;
}

}  // namespace standin
