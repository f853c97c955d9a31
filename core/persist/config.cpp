#include "persist/config.h"

void TConfig::ListProperties(persist::PropertyList& out) {
  TKivClass::ListProperties(out);
  out.Add(persist::Field("Interval", Interval));
  out.Add(persist::Field("RecordCount", RecordCount));
}

std::string PluginSettingsFile(const std::string& dataFolder) {
  return dataFolder + "\\ZEDeveze\\configuration.xml";
}

std::string OptionsSettingsFile(const std::string& appDataPath) {
  return PluginSettingsFile(appDataPath + "\\Brennic\\Harvane\\Plugins Data");
}
