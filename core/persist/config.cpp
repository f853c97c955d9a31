/*
 * Lists the settings' properties after those of the base class, and builds the path of the
 * settings file below a data folder.
 */
#include "config.h"

namespace zv {

void TConfig::ListProperties(PropertyList& out) {
  TKivClass::ListProperties(out);
  out.Add(PropertyField("Interval", Interval));
  out.Add(PropertyField("RecordCount", RecordCount));
}

std::string PluginSettingsFile(const std::string& dataFolder) {
  return dataFolder + "\\ZEDeveze\\configuration.xml";
}

std::string OptionsSettingsFile(const std::string& appDataPath) {
  // The options dialog's file is the same file, placed under a fixed plug-in data subfolder.
  return PluginSettingsFile(appDataPath + "\\Brennic\\Harvane\\Plugins Data");
}

}  // namespace zv
