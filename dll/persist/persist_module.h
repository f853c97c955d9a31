// The settings objects that belong to the module, and the calls that wire them into module
// load, TambRun and unload. All on the host's user-interface thread.
#pragma once

#include <functional>
#include <string>

#include "core/persist/config.h"
#include "core/persist/profile_config.h"
#include "visible_manager.h"

namespace zv {

// Module load, first: the visible manager and TConfig with its defaults (Interval 60000,
// RecordCount 50). Nothing is read from disk.
void CreatePersistState();
// Module load, after the constant tables: TProfileConfig with its defaults, filled from the
// host's current profile (profkeep.dll). An error of getAppDataPath propagates; the object then
// keeps its defaults.
void LoadHostProfile(std::function<std::string()> getAppDataPath);
// Module unload: TProfileConfig, TConfig (not saved), the visible manager, in this order.
void DestroyPersistState();

// TambRun: TConfig from the host's data folder followed by "\ZEDeveze\configuration.xml"
// (PluginSettingsFile of that folder); the result is not looked at.
void LoadPluginConfig(const std::string& settingsFile);

// Null before CreatePersistState / LoadHostProfile and after DestroyPersistState.
TConfig* PluginConfig();
TProfileConfig* ProfileConfig();
TVisibleManager* VisibleManager();

}  // namespace zv
