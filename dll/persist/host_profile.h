// The host's profile: which profile the host's profile library reports, and reading that
// profile's configuration into TProfileConfig when the module loads.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/persist/profile_config.h"

namespace zv {

// smGetProfile of profkeep.dll: two buffers of 256 and 261 bytes, non-zero for success.
using ProfileQuery = uint16_t(__stdcall*)(char* name, char* path);

// The module's import of smGetProfile.
ProfileQuery ImportedProfileQuery();

// Both outputs empty first; on success the buffers' texts (at most 256 and 261 characters,
// whether or not the library put a zero byte). True exactly when the query returned non-zero.
bool GetProfile(ProfileQuery query, std::string& name, std::string& path);

struct ProfileSources {
  ProfileQuery query = nullptr;                 // ImportedProfileQuery() in the module
  std::function<std::string()> getAppDataPath;  // the run-time wrapper GetAppDataPath
  std::string exePath;                          // the running program's executable
};

// AppDataFolder: GetAppDataPath + "\Brennic\" + HostExeBaseName.
std::string AppDataFolder(const ProfileSources& sources);

// Fills `config`: when the profile query succeeds, ProfileName, ProfileFolder (AppDataFolder +
// the query's path, no separator inserted) and Load(ProfileFolder + "\configuration.xml"),
// whose result is not examined; the password properties (ProxyPsw, LoTwPSW, eQSLPSW, GQSLPSW,
// DBPassword) are then wiped, as nothing reads them. A failed query leaves the defaults and an
// empty FileName.
// An error of GetAppDataPath propagates.
void LoadProfileConfig(TProfileConfig& config, const ProfileSources& sources);

}  // namespace zv
