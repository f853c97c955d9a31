// TConfig: the plug-in's own settings, kept in "\ZEDeveze\configuration.xml".
#pragma once

#include <cstdint>

#include "kiv_class.h"

namespace zv {

class TConfig : public TKivClass {
 public:
  using TKivClass::TKivClass;

  uint32_t Interval = 60000;  // refresh interval, milliseconds
  int32_t RecordCount = 50;   // spots asked for by each refresh

  void ListProperties(PropertyList& out) override;
};

// The settings file below a data folder: folder + "\ZEDeveze\configuration.xml". TambRun reads
// it below the host's data folder (GetDataPath).
std::string PluginSettingsFile(const std::string& dataFolder);
// The same file below the plug-in data folder, which the options dialog reads and writes:
// appDataPath (GetAppDataPath) + "\Brennic\Harvane\Plugins Data\ZEDeveze\configuration.xml".
std::string OptionsSettingsFile(const std::string& appDataPath);

}  // namespace zv
