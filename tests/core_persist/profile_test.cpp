/*
 * Checks TProfileConfig's published property list, the defaults it saves, and the helpers that
 * derive its folder. Saving and loading go through FakeStorage. The app-data folder comes from a
 * callback set with SetAppDataFolderSource, and PluginsDataPath is built from it.
 */
#include "core/persist/profile_config.h"

#include <gtest/gtest.h>

#include <set>

#include "fakes.h"

using namespace zv;

TEST(ProfileConfig, PublishesItsPropertiesInDeclarationOrder) {
  FakeStorage storage;
  TProfileConfig profile(storage);
  const PropertyList list = profile.Properties();
  // The 113 names stay distinct when lowercased; loading matches names ignoring case, so two names
  // differing only in case would clash.
  ASSERT_EQ(list.size(), 113u);
  std::set<std::string> lower;
  for (const auto& p : list) {
    std::string name = p.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower.insert(name);
  }
  EXPECT_EQ(lower.size(), 113u);
  EXPECT_EQ(list.begin()->name, "AutoSrcInCallBook");
  EXPECT_EQ((list.end() - 1)->name, "ServerReadTimeout");
  // Find, given a lowercased name, returns a pointer into the list, and subtracting the first
  // element's address gives its index.
  EXPECT_EQ(list.Find("pluginsdatapath") - &*list.begin(), 49);
}

TEST(ProfileConfig, DefaultsAsWritten) {
  FakeStorage storage;
  TProfileConfig profile(storage);
  profile.SetAppDataFolderSource([] { return std::string("C:\\AppData\\Brennic\\HOST"); });
  profile.FileName = "p.xml";
  // Save needs FileName set and writes the whole document under it.
  ASSERT_TRUE(profile.Save());
  const std::string& bytes = storage.written["p.xml"];
  // Each fragment is searched on its own, so only these elements and their adjacencies are fixed;
  // the first and last fragments also pin where the document's properties begin and end.
  for (const char* element : {
           "<AutoSrcInCallBook type=\"Integer\">1</AutoSrcInCallBook><AutocreateBackup type=\"Integer\">0</AutocreateBackup><BackupPath type=\"String\"></BackupPath>",
           "<LPTPortAddress type=\"Integer\">888</LPTPortAddress>",
           "<AnaliserInDevNum type=\"Integer\">-1</AnaliserInDevNum>",
           "<BandName type=\"String\">1.8 \xD0\x9C\xD0\x93\xD1\x86</BandName>",
           "<PluginsDataPath type=\"String\">C:\\AppData\\Brennic\\HOST\\Plugins Data</PluginsDataPath>",
           "<FontStyle type=\"Integer\">0</FontStyle>",
           "<ImageStyle type=\"String\">\xD0\x9F\xD0\xBE \xD1\x83\xD0\xBC\xD0\xBE\xD0\xBB\xD1\x87\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x8E</ImageStyle>",
           "<MyLat type=\"Float\">16777215</MyLat><MyLon type=\"Float\">16777215</MyLon>",
           "<QSLRColor type=\"Integer\">536870911</QSLRColor>",
           "<GPSCOMBaudRate type=\"Integer\">5</GPSCOMBaudRate><GPSCOMDatabits type=\"Integer\">4</GPSCOMDatabits>",
           "<ServerReadTimeout type=\"Integer\">20000</ServerReadTimeout></Configuration>"})
    EXPECT_NE(bytes.find(element), std::string::npos) << element;
}

TEST(ProfileConfig, PluginsDataPathIgnoresWhatIsWrittenToIt) {
  FakeStorage storage;
  TProfileConfig profile(storage);
  profile.SetAppDataFolderSource([] { return std::string("C:\\AppData\\Brennic\\HOST"); });
  // PluginsDataPath in the file loads without error yet leaves the getter unchanged, and TxDelay
  // after it still loads.
  storage.readable["c.xml"].children = {Child("PluginsDataPath", "String", "D:\\elsewhere"),
                                        Child("TxDelay", "Integer", "300")};
  EXPECT_TRUE(profile.Load("c.xml"));
  EXPECT_EQ(profile.TxDelay, 300);
  EXPECT_EQ(profile.PluginsDataPath(), "C:\\AppData\\Brennic\\HOST\\Plugins Data");
}

TEST(ProfilePaths, FolderFromAppDataAndTheHostsExecutable) {
  // The directory and a .exe ending of any case are stripped and the base keeps its case; a name
  // without .exe gives an empty string.
  EXPECT_EQ(HostExeBaseName("C:\\Programs\\HOST.EXE"), "HOST");
  EXPECT_EQ(HostExeBaseName("host.exe"), "host");
  EXPECT_EQ(HostExeBaseName("C:\\x\\abc"), "");
  EXPECT_EQ(ProfileAppDataFolder("C:\\AppData", "HOST"), "C:\\AppData\\Brennic\\HOST");
}
