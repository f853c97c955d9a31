/*
 * Asks the host's profile library which profile is active, builds that profile's folder under the
 * application-data path, and loads its configuration into TProfileConfig. GetProfile copies the
 * query's fixed buffers, AppDataFolder joins the data path with the executable's base name, and
 * LoadProfileConfig ties both together, then wipes the passwords the loaded configuration carries.
 */
#include "host_profile.h"

#include <cstring>

#include "dll/base/secret_text.h"

namespace zv {

bool GetProfile(ProfileQuery query, std::string& name, std::string& path) {
  name.clear();
  path.clear();
  if (!query) return false;
  char nameBuffer[256] = {};
  char pathBuffer[261] = {};
  if (query(nameBuffer, pathBuffer) == 0) return false;
  // strnlen stops at the buffer end, so a name filling all 256 bytes without a zero stays bounded.
  name.assign(nameBuffer, strnlen(nameBuffer, sizeof nameBuffer));
  path.assign(pathBuffer, strnlen(pathBuffer, sizeof pathBuffer));
  return true;
}

std::string AppDataFolder(const ProfileSources& sources) {
  // Without a data-path source, that part is empty.
  return ProfileAppDataFolder(sources.getAppDataPath ? sources.getAppDataPath() : std::string(),
                              HostExeBaseName(sources.exePath));
}

void LoadProfileConfig(TProfileConfig& config, const ProfileSources& sources) {
  // Set before the query so it is in place even when the query fails and the defaults stay; the
  // lambda holds its own copy of sources, so it outlives the caller's struct.
  config.SetAppDataFolderSource([sources] { return AppDataFolder(sources); });
  std::string name, path;
  if (!GetProfile(sources.query, name, path)) return;
  config.ProfileName = name;
  config.ProfileFolder = AppDataFolder(sources) + path;
  config.Load(config.ProfileFolder + "\\configuration.xml");
  // The profile's passwords: nothing of the plug-in reads them, so they do not stay in memory.
  for (std::string* secret : {&config.ProxyPsw, &config.LoTwPSW, &config.eQSLPSW, &config.GQSLPSW,
                              &config.DBPassword})
    WipeText(*secret);
}

}  // namespace zv
