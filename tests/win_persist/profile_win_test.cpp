// The host profile and the module's settings state on real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "dll/persist/host_profile.h"
#include "dll/persist/persist_module.h"
#include "dll/persist/settings_storage_win.h"
#include "dll/base/win_text.h"
#include "temp_folder.h"

using namespace zv;


namespace {

// Fills both out-buffers and returns 1, which GetProfile takes as success; the name and path are
// then copied as written.
uint16_t __stdcall DefaultProfile(char* name, char* path) {
  std::strcpy(name, "Default");
  std::strcpy(path, "\\Profiles\\Default");
  return 1;
}
// Writes text into both buffers but returns 0. The test expects GetProfile to clear its outputs on
// failure rather than copy the buffers, so "ignored" must never show.
uint16_t __stdcall NoProfile(char* name, char* path) {
  std::strcpy(name, "ignored");
  std::strcpy(path, "ignored");
  return 0;
}
// Fills the buffers to their full sizes with no terminator. The test expects exactly 256 and 261
// characters back, so GetProfile must copy bounded lengths rather than read up to a null. It must
// also judge success on the whole 16-bit result rather than on its low byte.
uint16_t __stdcall UnterminatedProfile(char* name, char* path) {
  std::memset(name, 'n', 256);
  std::memset(path, 'p', 261);
  return 0x100;  // non-zero in the high byte only
}

// Wraps property elements in the declaration and the Configuration root that the reader expects.
std::string Settings(const std::string& inner) {
  return "<?xml version=\"1.0\" ?><Configuration>" + inner + "</Configuration>";
}

}  // namespace

// The outputs start as "x" and "y" so that each call is seen to overwrite them, including the
// failing one, which leaves both empty.
TEST(GetProfile, CopiesBothBuffersOnSuccessOnly) {
  std::string name = "x", path = "y";
  EXPECT_TRUE(GetProfile(&DefaultProfile, name, path));
  EXPECT_EQ(name, "Default");
  EXPECT_EQ(path, "\\Profiles\\Default");
  EXPECT_FALSE(GetProfile(&NoProfile, name, path));
  EXPECT_EQ(name, "");
  EXPECT_EQ(path, "");
  EXPECT_TRUE(GetProfile(&UnterminatedProfile, name, path));
  EXPECT_EQ(name, std::string(256, 'n'));
  EXPECT_EQ(path, std::string(261, 'p'));
}

TEST(HostProfile, ReadsTheProfilesConfigurationBelowTheHostsFolder) {
  TempFolder folder;
  const std::string profileFolder = folder.Path() + "\\Brennic\\HOST\\Profiles\\Default";
  // CreateDirectoryW makes one level at a time, so each ancestor is created in order; a call on a
  // folder that already exists just fails and is ignored.
  for (const char* part : {"\\Brennic", "\\Brennic\\HOST", "\\Brennic\\HOST\\Profiles", "\\Brennic\\HOST\\Profiles\\Default"})
    CreateDirectoryW(zv::Cp1251ToWide(folder.Path() + part).c_str(), nullptr);
  WriteBytes(profileFolder + "\\configuration.xml",
             Settings("<TxDelay type=\"Integer\">300</TxDelay>"
                      "<PluginsDataPath type=\"String\">D:\\elsewhere</PluginsDataPath>"
                      "<Operator type=\"String\">R1XYZ</Operator>"
                      "<ProxyPsw type=\"String\">proxy-secret</ProxyPsw>"
                      "<LoTwPSW type=\"String\">lotw-secret</LoTwPSW>"
                      "<eQSLPSW type=\"String\">eqsl-secret</eQSLPSW>"
                      "<GQSLPSW type=\"String\">gqsl-secret</GQSLPSW>"
                      "<DBPassword type=\"String\">a database password longer than a short string</DBPassword>"
                      "<ProxyLogin type=\"String\">proxy-user</ProxyLogin>"));
  // The profile path comes from DefaultProfile, the folder name HOST from the exe file name
  // without its extension, and the app-data root from the lambda; together they give
  // profileFolder.
  ProfileSources sources;
  sources.query = &DefaultProfile;
  sources.getAppDataPath = [&folder] { return folder.Path(); };
  sources.exePath = "C:\\Programs\\HOST.EXE";
  TProfileConfig profile(WindowsStorage());
  LoadProfileConfig(profile, sources);
  EXPECT_EQ(profile.ProfileName, "Default");
  EXPECT_EQ(profile.ProfileFolder, profileFolder);
  EXPECT_EQ(profile.FileName, profileFolder + "\\configuration.xml");
  EXPECT_EQ(profile.TxDelay, 300);
  EXPECT_EQ(profile.Operator, "R1XYZ");
  // The PluginsDataPath written in the file is not what comes back. The test expects the path
  // built from the app-data root and the host folder, with "Plugins Data" appended.
  EXPECT_EQ(profile.PluginsDataPath(), folder.Path() + "\\Brennic\\HOST\\Plugins Data");
  // The passwords are read (the properties after them are too) and wiped: nothing reads them.
  EXPECT_EQ(profile.ProxyLogin, "proxy-user");
  for (const std::string* secret : {&profile.ProxyPsw, &profile.LoTwPSW, &profile.eQSLPSW, &profile.GQSLPSW,
                                    &profile.DBPassword})
    EXPECT_EQ(*secret, "");
}

// NoProfile fails the query, so no file is read and FileName stays empty. The values checked are
// the ones TProfileConfig starts with, while the plug-ins data path is still built from the
// app-data root and the exe name.
TEST(HostProfile, AFailedQueryKeepsTheDefaults) {
  ProfileSources sources;
  sources.query = &NoProfile;
  sources.getAppDataPath = [] { return std::string("C:\\AppData"); };
  sources.exePath = "C:\\x\\HOST.EXE";
  TProfileConfig profile(WindowsStorage());
  LoadProfileConfig(profile, sources);
  EXPECT_EQ(profile.FileName, "");
  EXPECT_EQ(profile.TxDelay, 200);
  EXPECT_EQ(profile.MyLat, 16777215.0);
  EXPECT_EQ(profile.PluginsDataPath(), "C:\\AppData\\Brennic\\HOST\\Plugins Data");
}

// Through the module's import of the stand-in profkeep.dll, steered by its environment.
TEST(PersistModule, LoadsTheProfileAndThePluginSettings) {
  TempFolder folder;
  SetEnvironmentVariableA("STANDIN_PROFILE_PATH", "\\P");
  SetEnvironmentVariableA("STANDIN_PROFILE_RESULT", nullptr);
  const std::string base = folder.Path() + "\\Brennic\\win_persist";
  CreateDirectoryW(zv::Cp1251ToWide(folder.Path() + "\\Brennic").c_str(), nullptr);
  CreateDirectoryW(zv::Cp1251ToWide(base).c_str(), nullptr);
  CreateDirectoryW(zv::Cp1251ToWide(base + "\\P").c_str(), nullptr);
  WriteBytes(base + "\\P\\configuration.xml", Settings("<FontSize type=\"Integer\">11</FontSize>"));
  CreateDirectoryW(zv::Cp1251ToWide(folder / "ZEDeveze").c_str(), nullptr);
  WriteBytes(folder / "ZEDeveze\\configuration.xml",
             Settings("<RecordCount type=\"Integer\">100</RecordCount>"));

  // Before any load, the plug-in settings hold their defaults of 50 records and 60000 for
  // Interval.
  CreatePersistState();
  ASSERT_NE(PluginConfig(), nullptr);
  ASSERT_NE(VisibleManager(), nullptr);
  EXPECT_EQ(PluginConfig()->RecordCount, 50);
  EXPECT_EQ(PluginConfig()->Interval, 60000u);
  LoadHostProfile([&folder] { return folder.Path(); });
  ASSERT_NE(ProfileConfig(), nullptr);
  EXPECT_EQ(ProfileConfig()->FontSize, 11);
  // PluginSettingsFile resolves to ZEDeveze\configuration.xml under the folder given. That file
  // sets only RecordCount, so Interval keeps its default.
  LoadPluginConfig(PluginSettingsFile(folder.Path()));
  EXPECT_EQ(PluginConfig()->RecordCount, 100);
  EXPECT_EQ(PluginConfig()->Interval, 60000u);
  DestroyPersistState();
  // Destroying the state resets the accessors checked here to null, so the next CreatePersistState
  // starts from nothing.
  EXPECT_EQ(PluginConfig(), nullptr);
  EXPECT_EQ(ProfileConfig(), nullptr);

  SetEnvironmentVariableA("STANDIN_PROFILE_RESULT", "fail");
  CreatePersistState();
  LoadHostProfile([&folder] { return folder.Path(); });
  EXPECT_EQ(ProfileConfig()->FontSize, 8);
  EXPECT_EQ(ProfileConfig()->FileName, "");
  DestroyPersistState();
  // Both variables are cleared so they do not carry into later tests in the same process.
  SetEnvironmentVariableA("STANDIN_PROFILE_RESULT", nullptr);
  SetEnvironmentVariableA("STANDIN_PROFILE_PATH", nullptr);
}

TEST(PersistModule, AProfileReadInsideDllMainIsSeenUnderTheLoaderLock) {
  TempFolder folder;
  SetEnvironmentVariableA("STANDIN_PROFILE_PATH", "\\P");
  // DllMain cannot be handed a lambda, so it reads the app-data folder from PERSIST_TEST_APPDATA.
  SetEnvironmentVariableA("PERSIST_TEST_APPDATA", folder.Path().c_str());
  const std::string base = folder.Path() + "\\Brennic\\win_persist";
  for (const std::string& f : {folder.Path() + "\\Brennic", base, base + "\\P"})
    CreateDirectoryW(zv::Cp1251ToWide(f).c_str(), nullptr);
  WriteBytes(base + "\\P\\configuration.xml", Settings("<FontSize type=\"Integer\">13</FontSize>"));
  // Loading the module runs its DllMain, which creates the state and reads the profile while the
  // loader lock is held.
  const HMODULE module = LoadLibraryW(L"win_persist_load.dll");
  ASSERT_NE(module, nullptr);
  // Depending on toolchain and bitness, an extern "C" __stdcall export may carry the @0
  // argument-size suffix, so both names are tried.
  auto fontSize = reinterpret_cast<int(__stdcall*)()>(GetProcAddress(module, "ProfileFontSize@0"));
  if (!fontSize) fontSize = reinterpret_cast<int(__stdcall*)()>(GetProcAddress(module, "ProfileFontSize"));
  ASSERT_NE(fontSize, nullptr);
  EXPECT_EQ(fontSize(), 13);
  FreeLibrary(module);
  char underLock[64] = {};
  GetEnvironmentVariableA("STANDIN_UNDER_LOADER_LOCK", underLock, sizeof underLock);
  EXPECT_STREQ(underLock, "smGetProfile") << "the stand-in sees a call made inside DllMain";
  SetEnvironmentVariableA("STANDIN_UNDER_LOADER_LOCK", nullptr);
  SetEnvironmentVariableA("STANDIN_PROFILE_PATH", nullptr);
  SetEnvironmentVariableA("PERSIST_TEST_APPDATA", nullptr);
}
