// The spot window's placement file end to end: zedeveze.dll loaded by the stand-in host, whose
// data folder has a Cyrillic name (TempFolder; the plug-in must treat the host's path as code
// page 1251, whatever the system's code page). TambRun restores <data>\zedeveze\mainform.config.xml,
// TambRelease writes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/kit/host.h"
#include "tests/win_plugin/host_balance.h"
#include "dll/base/win_text.h"
#include "host/kit/plugin_module.h"
#include "tests/win_persist/temp_folder.h"

using namespace zv;

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" ?>";

bool MakeFolder(const std::string& path) { return CreateDirectoryW(zv::Cp1251ToWide(path).c_str(), nullptr) != 0; }

struct Placement {
  int left = 0, top = 0, width = 0, height = 0, state = 0, tag = 0, blend = 255;
  std::string indexName;

  std::string Bytes() const {
    auto i = [](const char* name, int v) {
      return std::string("<") + name + " type=\"Integer\">" + std::to_string(v) + "</" + name + ">";
    };
    return kDeclaration + std::string("<Configuration>") + i("Left", left) + i("Top", top) + i("Width", width) +
           i("Height", height) + i("WindowState", state) + i("Tag", tag) + i("_BlendValue", blend) +
           "<_IndexName type=\"String\">" + indexName + "</_IndexName></Configuration>";
  }
};

RECT RectInParent(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class PlacementInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = dataFolder_.Path();
    placementFolder_ = data_ + "\\zedeveze";
    placementFile_ = placementFolder_ + "\\mainform.config.xml";
    hostkit::HostSettings settings;
    settings.dataPath = data_;
    host_ = std::make_unique<hostkit::Host>(settings);
    plugin_ = std::make_unique<hostkit::PluginModule>(*host_);
    ASSERT_TRUE(plugin_->Load()) << plugin_->Error();
  }

  void TearDown() override {
    if (HasFailure()) std::cerr << "calls:\n" << host_->Log().Dump() << "\n";
    plugin_->Unload();
    EXPECT_TRUE(plugin_->RaisedErrors().empty()) << plugin_->RaisedErrors().front();
    HostBalance::ExpectCallsOnUiThreadAndNoReferences(*host_);
    plugin_.reset();
    host_.reset();
    balance_.ExpectStringsFreed();
  }

  // TambRun in a new panel; the spot window's handle.
  HWND Run() {
    HWND spot = plugin_->Run(host_->Context(), 1);
    EXPECT_TRUE(IsWindow(spot));
    return spot;
  }

  HostBalance balance_;  // before the host
  TempFolder dataFolder_;
  std::string data_;
  std::string placementFolder_;
  std::string placementFile_;
  std::unique_ptr<hostkit::Host> host_;
  std::unique_ptr<hostkit::PluginModule> plugin_;
};

}  // namespace

// The six fixed elements, then _BlendValue of the window base, then the spot window's sort field;
// a file written so is restored by the next TambRun and written back unchanged (except the size,
// which a borderless window never takes from the file).
TEST_F(PlacementInHost, ReleaseWritesThePlacementAndRunRestoresIt) {
  ASSERT_TRUE(MakeFolder(placementFolder_));
  HWND spot = Run();
  EXPECT_EQ(reinterpret_cast<HANDLE>(1), GetPropW(spot, L"{C6CA4384-D3FB-4E41-BA2C-DFF64D0A0ED4}"));
  plugin_->SwitchPanel(host_->Panels().back());  // the plug-in fits its window to the active panel
  const RECT fitted = RectInParent(spot);
  ASSERT_GT(fitted.right - fitted.left, 0);
  plugin_->Release();

  Placement first;
  first.width = fitted.right - fitted.left;
  first.height = fitted.bottom - fitted.top;
  EXPECT_EQ(first.Bytes(), ReadBytes(placementFile_));

  Placement saved;
  saved.left = 12;
  saved.top = 34;
  saved.width = 307;
  saved.height = 202;
  saved.tag = 7;
  saved.blend = 200;
  saved.indexName = "UTC";
  WriteBytes(placementFile_, saved.Bytes());
  spot = Run();
  const RECT restored = RectInParent(spot);
  EXPECT_EQ(12, restored.left);
  EXPECT_EQ(34, restored.top);
  plugin_->Release();

  Placement written = saved;
  written.width = restored.right - restored.left;
  written.height = restored.bottom - restored.top;
  EXPECT_EQ(written.Bytes(), ReadBytes(placementFile_));
  EXPECT_EQ(1, FilesIn(placementFolder_)) << "no temporary file left";
}

// A file the window base fails to read is deleted at TambRun (what was applied before the fault
// stays) and written whole again at TambRelease.
TEST_F(PlacementInHost, UnreadablePlacementIsDeletedAtRunAndRewrittenAtRelease) {
  ASSERT_TRUE(MakeFolder(placementFolder_));
  std::string textTag = Placement().Bytes();
  textTag.replace(textTag.find(">0</Tag>"), 8, ">x</Tag>");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not well-formed", std::string(kDeclaration) + "<Configuration><Left type=\"Integer\">5</Left>"},
      {"no Tag", std::string(kDeclaration) +
                     "<Configuration><Left type=\"Integer\">5</Left><Top type=\"Integer\">6</Top>"
                     "<Width type=\"Integer\">1</Width><Height type=\"Integer\">1</Height>"
                     "<WindowState type=\"Integer\">0</WindowState></Configuration>"},
      {"Integer value with text", textTag},
  };
  for (const Case& c : cases) {
    WriteBytes(placementFile_, c.bytes);
    Run();
    EXPECT_FALSE(Exists(placementFile_)) << c.what;
    plugin_->Release();
    const std::string bytes = ReadBytes(placementFile_);
    EXPECT_EQ(0u, bytes.find(std::string(kDeclaration) + "<Configuration><Left type=\"Integer\">")) << c.what;
    EXPECT_NE(std::string::npos, bytes.find("<_IndexName type=\"String\"></_IndexName></Configuration>")) << c.what;
  }
}

// The folder is the operator's (or the installer's) to make: without it nothing is written and
// nothing is reported.
TEST_F(PlacementInHost, WithoutTheFolderNothingIsWritten) {
  Run();
  plugin_->Release();
  EXPECT_FALSE(Exists(placementFolder_));
  EXPECT_EQ(0, FilesIn(data_));
}

// Reading the host profile loads durerod.dll and starts COM, so it never runs under the loader
// lock: the module loads without it, and the first entry point that does work reads it, once.
// When the application-data folder cannot be looked up, that entry point and every later one
// report the library's error to the host and start nothing, even once the library is back; a
// new load starts afresh.
TEST(ModuleLoad, TheProfileIsReadAtTheFirstEntryPointAndItsFailureStays) {
  HostBalance balance;
  {
    TempFolder data;
    hostkit::HostSettings settings;
    settings.dataPath = data.Path();
    hostkit::Host host(settings);
    SetEnvironmentVariableA("STANDIN_UNDER_LOADER_LOCK", nullptr);
    {
      hostkit::PluginModule plugin(host);
      SetEnvironmentVariableA("STANDIN_DUREROD_LOAD", "fail");
      ASSERT_TRUE(plugin.Load()) << plugin.Error();
      EXPECT_EQ(57, plugin.GetVersion());
      EXPECT_EQ(nullptr, plugin.Run(host.Context(), 1));
      SetEnvironmentVariableA("STANDIN_DUREROD_LOAD", nullptr);
      EXPECT_EQ(0, plugin.SendNotify(kNotifyShowPanel));
      plugin.Release();
      const std::vector<std::string> raised = plugin.RaisedErrors();
      ASSERT_EQ(3u, raised.size());
      EXPECT_NE(std::string::npos, raised[0].find("durerod.dll")) << raised[0];
      EXPECT_EQ(raised[0], raised[1]);
      EXPECT_EQ(raised[0], raised[2]);
      EXPECT_EQ(1u, host.Panels().size()) << "no panel of the plug-in";
      plugin.Unload();
      EXPECT_EQ(nullptr, GetModuleHandleW(L"zedeveze.dll"));
    }
    {
      hostkit::PluginModule plugin(host);
      SetEnvironmentVariableA("STANDIN_APPDATA_WINDOW", nullptr);
      ASSERT_TRUE(plugin.Load()) << plugin.Error();
      char seen[16] = {};
      EXPECT_EQ(0u, GetEnvironmentVariableA("STANDIN_APPDATA_WINDOW", seen, sizeof seen)) << "looked up at load";
      EXPECT_TRUE(IsWindow(plugin.Run(host.Context(), 1)));
      EXPECT_NE(0u, GetEnvironmentVariableA("STANDIN_APPDATA_WINDOW", seen, sizeof seen)) << "not looked up at all";
      plugin.Release();
      plugin.Unload();
      EXPECT_TRUE(plugin.RaisedErrors().empty()) << plugin.RaisedErrors().front();
    }
    char underLock[64] = {};
    EXPECT_EQ(0u, GetEnvironmentVariableA("STANDIN_UNDER_LOADER_LOCK", underLock, sizeof underLock)) << underLock;
    HostBalance::ExpectCallsOnUiThreadAndNoReferences(host);
  }
  balance.ExpectStringsFreed();
}
