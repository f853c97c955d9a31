// The plug-in's module load, TambRun's settings load and module unload as the boundary calls
// them, with the stand-in libraries the plug-in binds: durerod.dll for the application-data
// folder, profkeep.dll for the host's profile.
#include <windows.h>

#include <gtest/gtest.h>

#include "dll/persist/persist_module.h"
#include "dll/plugin/plugin_seams.h"
#include "dll/base/runtime_libs.h"
#include "dll/base/win_text.h"
#include "temp_folder.h"

using namespace zv;

namespace {

std::string Settings(const std::string& inner) {
  return "<?xml version=\"1.0\" ?><Configuration>" + inner + "</Configuration>";
}

void MakeFolders(const std::string& base, std::initializer_list<const char*> parts) {
  std::string path = base;
  for (const char* part : parts) {
    path += part;
    CreateDirectoryW(zv::Cp1251ToWide(path).c_str(), nullptr);
  }
}

}  // namespace

TEST(PluginSeams, ModuleLoadReadsTheProfileAndTambRunLoadsTheSettings) {
  TempFolder appData;
  TempFolder hostData;
  SetEnvironmentVariableA("STANDIN_APPDATA", appData.Path().c_str());
  SetEnvironmentVariableA("STANDIN_PROFILE_PATH", "\\P");
  MakeFolders(appData.Path(), {"\\Brennic", "\\win_persist", "\\P"});
  WriteBytes(appData.Path() + "\\Brennic\\win_persist\\P\\configuration.xml",
             Settings("<FontSize type=\"Integer\">11</FontSize>"));
  MakeFolders(hostData.Path(), {"\\ZEDeveze"});
  WriteBytes(hostData / "ZEDeveze\\configuration.xml",
             Settings("<RecordCount type=\"Integer\">7</RecordCount><Unknown type=\"Integer\">1</Unknown>"));

  zv::ModuleLoad();
  ASSERT_NE(PluginConfig(), nullptr);
  ASSERT_NE(VisibleManager(), nullptr);
  ASSERT_NE(ProfileConfig(), nullptr);
  EXPECT_EQ(ProfileConfig()->FontSize, 11);
  EXPECT_EQ(PluginConfig()->RecordCount, 50);  // nothing of the plug-in's own read yet
  EXPECT_EQ(PluginConfig()->Interval, 60000u);

  zv::LoadPluginSettings(hostData.Path());
  EXPECT_EQ(PluginConfig()->RecordCount, 7);
  EXPECT_EQ(PluginConfig()->Interval, 60000u);
  EXPECT_EQ(PluginConfig()->FileName, hostData / "ZEDeveze\\configuration.xml");

  // A folder without the file keeps what is in memory.
  TempFolder empty;
  zv::LoadPluginSettings(empty.Path());
  EXPECT_EQ(PluginConfig()->RecordCount, 7);

  // Unloading frees everything and writes nothing.
  const std::string before = ReadBytes(hostData / "ZEDeveze\\configuration.xml");
  zv::ModuleUnload();
  EXPECT_EQ(PluginConfig(), nullptr);
  EXPECT_EQ(ProfileConfig(), nullptr);
  EXPECT_EQ(VisibleManager(), nullptr);
  EXPECT_EQ(ReadBytes(hostData / "ZEDeveze\\configuration.xml"), before);
  EXPECT_EQ(FilesIn(empty.Path()), 0);

  SetEnvironmentVariableA("STANDIN_PROFILE_PATH", nullptr);
  SetEnvironmentVariableA("STANDIN_APPDATA", nullptr);
}

// The lookup's error fails the module's initialisation (the boundary raises it from the first
// entry point), and nothing the initialisation had made is left.
TEST(PluginSeams, ModuleLoadFailsWithoutTheApplicationDataFolder) {
  SetEnvironmentVariableA("STANDIN_DUREROD_LOAD", "fail");
  EXPECT_THROW(zv::ModuleLoad(), zv::EbrnAPI);
  SetEnvironmentVariableA("STANDIN_DUREROD_LOAD", nullptr);
  EXPECT_EQ(PluginConfig(), nullptr);
  EXPECT_EQ(VisibleManager(), nullptr);
  EXPECT_EQ(ProfileConfig(), nullptr);
}
