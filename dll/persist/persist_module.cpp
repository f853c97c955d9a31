/*
 * Keeps the module's three settings objects in file-level owners. CreatePersistState builds the
 * visible manager and TConfig, LoadHostProfile builds and fills TProfileConfig, and
 * DestroyPersistState frees them in reverse order. The accessors return raw pointers that are null
 * outside that span.
 */
#include "persist_module.h"

#include <memory>

#include "host_profile.h"
#include "dll/base/process_path.h"
#include "settings_storage_win.h"

namespace zv {

namespace {
std::unique_ptr<TVisibleManager> g_visibleManager;
std::unique_ptr<TConfig> g_config;
std::unique_ptr<TProfileConfig> g_profile;
}  // namespace

void CreatePersistState() {
  g_visibleManager = std::make_unique<TVisibleManager>();
  g_config = std::make_unique<TConfig>(WindowsStorage());
}

void LoadHostProfile(std::function<std::string()> getAppDataPath) {
  // The object is assigned before it is filled, so if LoadProfileConfig throws, ProfileConfig()
  // still returns it with its defaults.
  g_profile = std::make_unique<TProfileConfig>(WindowsStorage());
  ProfileSources sources;
  sources.query = ImportedProfileQuery();
  sources.getAppDataPath = std::move(getAppDataPath);
  sources.exePath = ProcessExePath();
  LoadProfileConfig(*g_profile, sources);
}

void DestroyPersistState() {
  g_profile.reset();
  g_config.reset();
  g_visibleManager.reset();
}

void LoadPluginConfig(const std::string& settingsFile) {
  // Does nothing before CreatePersistState or after DestroyPersistState.
  if (g_config) g_config->Load(settingsFile);
}

TConfig* PluginConfig() { return g_config.get(); }
TProfileConfig* ProfileConfig() { return g_profile.get(); }
TVisibleManager* VisibleManager() { return g_visibleManager.get(); }

}  // namespace zv
