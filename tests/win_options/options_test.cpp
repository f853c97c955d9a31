// The options dialog end to end: zedeveze.dll in the stand-in host, TambShowOptionsDialog called
// with the host's main window, and the dialog read and driven through its controls from a thread
// of the test (hostkit::OptionsDialogDriver). The application-data folder that durerod.dll reports
// has a Cyrillic name, and the host's data folder is the plug-in data folder below it, as in an
// installation, unless a test says otherwise.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "dll/base/win_text.h"
#include "host/kit/host.h"
#include "host/kit/options_dialog.h"
#include "host/kit/plugin_module.h"
#include "host/program/options_command.h"
#include "host/spotsvc/spot_feed.h"
#include "host/spotsvc/spot_service.h"
#include "tests/win_persist/temp_folder.h"
#include "tests/win_plugin/host_balance.h"

using hostkit::OptionsDialog;

namespace {

std::string SettingsBytes(uint32_t interval, int32_t recordCount) {
  return "<?xml version=\"1.0\" ?><Configuration><Interval type=\"Integer\">" + std::to_string(interval) +
         "</Interval><RecordCount type=\"Integer\">" + std::to_string(recordCount) + "</RecordCount></Configuration>";
}

bool MakeFolders(const std::string& path) {
  for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryW(zv::Cp1251ToWide(path.substr(0, at)).c_str(), nullptr);
  CreateDirectoryW(zv::Cp1251ToWide(path).c_str(), nullptr);
  return zv::Exists(path);
}

// Sets an environment variable for the length of a test.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) { SetEnvironmentVariableA(name, value.c_str()); }
  ~Env() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

RECT RectOnDialog(HWND control) {
  RECT r = {};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// Waits on the driver's thread until `done` holds.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

// Selects all of the number of spots and deletes it, as with the mouse and the Delete key.
void EmptyCount(const OptionsDialog& d) {
  d.Send(d.CountEdit(), EM_SETSEL, 0, -1);
  d.Send(d.CountEdit(), WM_KEYDOWN, VK_DELETE, 1);
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    balance_ = std::make_unique<HostBalance>();
    appData_ = appDataFolder_.Path();
    pluginData_ = appData_ + "\\Brennic\\Harvane\\Plugins Data";
    settingsFile_ = pluginData_ + "\\ZEDeveze\\configuration.xml";
    ASSERT_TRUE(MakeFolders(pluginData_ + "\\ZEDeveze"));
    SetEnvironmentVariableA("STANDIN_APPDATA", appData_.c_str());
    settings_.dataPath = pluginData_;
  }

  void TearDown() override {
    if (plugin_) {
      if (HasFailure()) std::cerr << "calls:\n" << host_->Log().Dump() << "\n";
      plugin_->Release();
      plugin_->Unload();
      std::string raised;
      for (const std::string& e : plugin_->RaisedErrors()) raised += e + "\n";
      EXPECT_EQ(expectedErrors_, raised);
      HostBalance::ExpectCallsOnUiThreadAndNoReferences(*host_);
      plugin_.reset();
      host_.reset();
    }
    if (serviceStarted_) service_.Stop();
    SetEnvironmentVariableA("STANDIN_APPDATA", nullptr);
    balance_->ExpectStringsFreed();
  }

  void Load() {
    host_ = std::make_unique<hostkit::Host>(settings_);
    plugin_ = std::make_unique<hostkit::PluginModule>(*host_);
    ASSERT_TRUE(plugin_->Load()) << plugin_->Error();
  }

  // TambRun in a panel of its own, made the active one, with the local spot service as the web
  // cluster.
  void Run() {
    if (!serviceStarted_) {
      ASSERT_TRUE(service_.Start());
      serviceStarted_ = true;
      service_.SetNewSpotInterval(0);
      const int port = service_.Port();
      settings_.ProxyToLocalService(port);
      if (host_) host_->UpdateSettings([port](hostkit::HostSettings& s) { s.ProxyToLocalService(port); });
    }
    if (!plugin_) Load();
    ASSERT_NE(nullptr, plugin_->Run(host_->Context(), 1));
    plugin_->SwitchPanel(host_->Panels().back());
  }

  // TambShowOptionsDialog with the host's main window, `script` driving the dialog; returns once
  // the call has returned, with whether the dialog appeared.
  bool ShowDialog(hostkit::OptionsDialogDriver::Script script, DWORD waitMs = 10000) {
    hostkit::OptionsDialogDriver driver(host_->UiThread(), std::move(script), waitMs);
    plugin_->ShowOptionsDialog(host_->MainWindow());
    return driver.Found();
  }

  // Calls the plug-in made into the host.
  size_t CallsIntoHost() const {
    size_t n = 0;
    for (const hostkit::CallRecord& c : host_->Log().Calls()) n += c.toPlugin ? 0 : 1;
    return n;
  }

  std::vector<spotsvc::Request> SpotRequests() const {
    std::vector<spotsvc::Request> out;
    for (const spotsvc::Request& r : service_.Requests())
      if (r.target.find("/DxSpots.aspx") != std::string::npos) out.push_back(r);
    return out;
  }

  std::unique_ptr<HostBalance> balance_;
  zv::TempFolder appDataFolder_;
  std::string appData_, pluginData_, settingsFile_;
  hostkit::HostSettings settings_;
  spotsvc::SpotService service_;
  bool serviceStarted_ = false;
  std::unique_ptr<hostkit::Host> host_;
  std::unique_ptr<hostkit::PluginModule> plugin_;
  std::string expectedErrors_;  // errors raised to the host, one a line
};

// Before TambRun, with no settings file anywhere: the dialog as laid out, modal to the host's main
// window, and confirmed with Enter from the number of spots.
TEST_F(OptionsTest, BeforeRunShowsTheDefaultsAndEnterSavesThem) {
  Load();
  struct Seen {
    std::string caption;
    RECT client = {}, window = {};
    LONG_PTR style = 0;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    std::vector<std::string> classes, texts;
    std::vector<RECT> rects;
    LONG_PTR okStyle = 0, minutesStyle = 0;
    int low = 0, high = 0;
    LOGFONTW font = {};
    std::vector<HWND> focusOrder;
    HWND ok = nullptr, cancel = nullptr, count = nullptr, minutes = nullptr;
  } seen;
  ASSERT_TRUE(ShowDialog([&](OptionsDialog& d) {
    seen.caption = OptionsDialog::Text(d.Window());
    GetClientRect(d.Window(), &seen.client);
    GetWindowRect(d.Window(), &seen.window);
    seen.style = GetWindowLongPtrW(d.Window(), GWL_STYLE);
    seen.owner = GetWindow(d.Window(), GW_OWNER);
    seen.ownerEnabled = IsWindowEnabled(host_->MainWindow());
    for (HWND c : d.Controls()) {
      seen.classes.push_back(OptionsDialog::ClassOf(c));
      seen.texts.push_back(OptionsDialog::Text(c));
      seen.rects.push_back(RectOnDialog(c));
    }
    seen.ok = d.OkButton();
    seen.cancel = d.CancelButton();
    seen.count = d.CountEdit();
    seen.minutes = d.MinutesEdit();
    seen.okStyle = GetWindowLongPtrW(d.OkButton(), GWL_STYLE);
    seen.minutesStyle = GetWindowLongPtrW(d.MinutesEdit(), GWL_STYLE);
    d.Send(d.Arrows(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&seen.low), reinterpret_cast<LPARAM>(&seen.high));
    GetObjectW(reinterpret_cast<HFONT>(d.Send(d.OkButton(), WM_GETFONT)), sizeof seen.font, &seen.font);
    // The tab order from the first control: Tab four times comes round to ОК.
    seen.focusOrder.push_back(d.Focus());
    for (int i = 0; i < 4; ++i) {
      HWND before = d.Focus();
      d.PressKey(VK_TAB);
      WaitFor([&] { return d.Focus() != before; });
      seen.focusOrder.push_back(d.Focus());
    }
    d.PressKey(VK_TAB);
    d.PressKey(VK_TAB);
    WaitFor([&] { return d.Focus() == d.CountEdit(); });
    d.PressKey(VK_RETURN);  // the default button, from the number of spots
  }));

  EXPECT_EQ("Настройки", seen.caption);
  EXPECT_EQ(343, seen.client.right);
  EXPECT_EQ(102, seen.client.bottom);
  EXPECT_FALSE(seen.style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  EXPECT_TRUE((seen.style & WS_CAPTION) == WS_CAPTION && (seen.style & WS_SYSMENU));
  EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (seen.window.left + seen.window.right) / 2, 1);
  EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN) / 2, (seen.window.top + seen.window.bottom) / 2, 1);
  EXPECT_EQ(host_->MainWindow(), seen.owner);
  EXPECT_FALSE(seen.ownerEnabled) << "modal: the main window is disabled while the dialog runs";

  // The controls in their tab order, with their texts and places (the frame's contents placed
  // relative to the frame at 8, 8).
  const std::vector<std::string> classes = {"Button", "Button", "Button", "Static",
                                            "Edit",   "Static", "Edit",   "msctls_updown32"};
  ASSERT_EQ(classes.size(), seen.classes.size());
  for (size_t i = 0; i < classes.size(); ++i) EXPECT_STRCASEEQ(classes[i].c_str(), seen.classes[i].c_str()) << i;
  const std::vector<std::string> texts = {"\xCE\xCA", "Отмена", "", "Количество загружаемых спотов:",
                                          "50",       "Интервал обновления спотов, мин.:", "1", ""};
  EXPECT_EQ(texts, std::vector<std::string>(seen.texts.begin(), seen.texts.end()));
  const std::vector<std::string> places = {"280,16 57x25", "280,48 57x25", "8,8 265x89", "",
                                           "216,24 49x21", "",             "216,56 33x21", "249,56 14x21"};
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i].empty()) {  // the labels: their place, as large as their text
      EXPECT_EQ(16, seen.rects[i].left) << i;
      EXPECT_EQ(i == 3 ? 32 : 64, seen.rects[i].top) << i;
      EXPECT_GT(seen.rects[i].right - seen.rects[i].left, 100) << i;
    } else {
      EXPECT_EQ(places[i], Describe(seen.rects[i])) << i;
    }
  }
  EXPECT_EQ(BS_DEFPUSHBUTTON, seen.okStyle & 0x0F);
  EXPECT_TRUE(seen.minutesStyle & ES_READONLY);
  EXPECT_EQ(1, seen.low);
  EXPECT_EQ(60, seen.high);
  EXPECT_STREQ(L"MS Sans Serif", seen.font.lfFaceName);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), seen.font.lfHeight);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ((std::vector<HWND>{seen.ok, seen.cancel, seen.count, seen.minutes, seen.ok}), seen.focusOrder);

  EXPECT_EQ(SettingsBytes(60000, 50), zv::ReadBytes(settingsFile_));
  EXPECT_TRUE(IsWindowEnabled(host_->MainWindow()));
  EXPECT_EQ(host_->MainWindow(), GetActiveWindow());
  EXPECT_EQ(0u, CallsIntoHost()) << "the dialog needs nothing of the host";
}

// What the dialog shows for a stored file, what the operator does, and the file it leaves.
TEST_F(OptionsTest, ConfirmedValuesAreSavedWithTheExactBytes) {
  using Act = std::function<void(OptionsDialog&)>;
  auto clickOk = [](OptionsDialog& d) { d.Click(d.OkButton()); };
  struct Case {
    const char* what;
    std::string stored;  // file contents before; empty: no file
    int shownMinutes;
    std::string shownCount;
    Act act;                  // what the operator does before ОК
    std::string minutesAfter;  // Edit2 after the actions
    std::string bytes;         // the file after ОК
  } cases[] = {
      {"a stored 150000 shows 2 minutes and stores 120000", SettingsBytes(150000, 75), 2, "75", nullptr, "2",
       SettingsBytes(120000, 75)},
      {"the number of spots emptied stores 50", SettingsBytes(150000, 75), 2, "75", EmptyCount, "2",
       SettingsBytes(120000, 50)},
      {"text set from outside is stored as read, negative included", SettingsBytes(60000, 50), 1, "50",
       [](OptionsDialog& d) { d.Send(d.CountEdit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-3")); }, "1",
       SettingsBytes(60000, -3)},
      {"two clicks up from 1 minute", SettingsBytes(60000, 50), 1, "50",
       [](OptionsDialog& d) {
         d.ClickArrow(true);
         d.ClickArrow(true);
       },
       "3", SettingsBytes(180000, 50)},
      {"up at 60 minutes stays at 60", SettingsBytes(3600000, 50), 60, "50",
       [](OptionsDialog& d) { d.ClickArrow(true); }, "60", SettingsBytes(3600000, 50)},
      {"below a minute: shown as 1, kept when the arrows are not used", SettingsBytes(5000, 50), 1, "50", nullptr,
       "1", SettingsBytes(5000, 50)},
      {"below a minute: down at 1 changes nothing, the value is kept", SettingsBytes(0, 50), 1, "50",
       [](OptionsDialog& d) { d.ClickArrow(false); }, "1", SettingsBytes(0, 50)},
      {"below a minute: up and down again stores 1 minute", SettingsBytes(5000, 50), 1, "50",
       [](OptionsDialog& d) {
         d.ClickArrow(true);
         d.ClickArrow(false);
       },
       "1", SettingsBytes(60000, 50)},
      {"above sixty minutes: shown as 60, kept", SettingsBytes(4000000, 50), 60, "50", nullptr, "60",
       SettingsBytes(4000000, 50)},
      {"a file with the count only leaves the interval in memory, the last case's", "<?xml version=\"1.0\" ?>"
       "<Configuration><RecordCount type=\"Integer\">100</RecordCount></Configuration>", 60, "100", nullptr, "60",
       SettingsBytes(4000000, 100)},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(zv::WriteBytes(settingsFile_, c.stored));
    std::string minutes, count, minutesAfter;
    ASSERT_TRUE(ShowDialog([&](OptionsDialog& d) {
      minutes = OptionsDialog::Text(d.MinutesEdit());
      count = OptionsDialog::Text(d.CountEdit());
      if (c.act) c.act(d);
      minutesAfter = OptionsDialog::Text(d.MinutesEdit());
      clickOk(d);
    }));
    EXPECT_EQ(std::to_string(c.shownMinutes), minutes);
    EXPECT_EQ(c.shownCount, count);
    EXPECT_EQ(c.minutesAfter, minutesAfter);
    EXPECT_EQ(c.bytes, zv::ReadBytes(settingsFile_));
  }
}

// The number of spots takes only what the key filter returns, for typed and for pasted text; the
// editing keys keep working.
TEST_F(OptionsTest, TypedAndPastedTextGoesThroughTheKeyFilter) {
  Env replace("STANDIN_INTCHAR_REPLACE", "x7");  // the filter gives 7 for x
  Load();
  std::string typed, pasted, shiftInsert;
  ASSERT_TRUE(ShowDialog([&](OptionsDialog& d) {
    EmptyCount(d);
    d.Type("4a5x\b6");  // a dropped, x becomes 7, backspace takes the 7 away
    typed = OptionsDialog::Text(d.CountEdit());
    d.Send(d.CountEdit(), EM_SETSEL, 3, 3);
    if (!d.SetClipboardText(L"1 x\u0416\t9\r\n")) return;
    d.Type("\x16");  // Ctrl+V
    pasted = OptionsDialog::Text(d.CountEdit());
    // Shift+Insert from the keyboard, with the focus in the number of spots.
    d.Send(d.Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.CountEdit()), TRUE);
    d.Send(d.CountEdit(), EM_SETSEL, 6, 6);
    INPUT keys[4] = {};
    const WORD order[4][2] = {{VK_SHIFT, 0}, {VK_INSERT, 0}, {VK_INSERT, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = order[i][0];
      keys[i].ki.dwFlags = order[i][1] | (order[i][0] == VK_INSERT ? KEYEVENTF_EXTENDEDKEY : 0);
    }
    SendInput(4, keys, sizeof(INPUT));
    WaitFor([&] { return OptionsDialog::Text(d.CountEdit()) != pasted; });
    shiftInsert = OptionsDialog::Text(d.CountEdit());
    d.Click(d.OkButton());
  }));
  EXPECT_EQ("456", typed);
  EXPECT_EQ("456179", pasted) << "blank, Cyrillic letter, tab and line break are dropped";
  EXPECT_EQ("456179179", shiftInsert);
  EXPECT_EQ(SettingsBytes(60000, 456179179), zv::ReadBytes(settingsFile_));
}

// Cancel, Esc and the close box write nothing, and the values the dialog loaded stay in memory:
// the next refresh asks for the dialog file's count, not for the one TambRun read.
TEST_F(OptionsTest, EveryWayOfCancellingWritesNothingAndKeepsTheLoadedValues) {
  struct Case {
    const char* what;
    std::function<void(OptionsDialog&)> close;
  } cases[] = {
      {"Отмена", [](OptionsDialog& d) { d.Click(d.CancelButton()); }},
      {"Esc", [](OptionsDialog& d) { d.PressKey(VK_ESCAPE); }},
      {"close box", [](OptionsDialog& d) { d.CloseBox(); }},
  };
  zv::TempFolder hostData;
  settings_.dataPath = hostData.Path();
  ASSERT_TRUE(MakeFolders(hostData / "ZEDeveze"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(zv::WriteBytes(hostData / "ZEDeveze\\configuration.xml", SettingsBytes(60000, 20)));
    ASSERT_TRUE(zv::WriteBytes(settingsFile_, SettingsBytes(150000, 75)));
    Run();
    ASSERT_TRUE(ShowDialog([&](OptionsDialog& d) {
      d.Type("9");
      d.ClickArrow(true);
      c.close(d);
    }));
    EXPECT_EQ(SettingsBytes(150000, 75), zv::ReadBytes(settingsFile_));
    EXPECT_TRUE(IsWindowEnabled(host_->MainWindow()));
    service_.ClearRequests();
    plugin_->SendNotify(zv::kNotifyStartFeed);
    ASSERT_TRUE(host_->PumpUntil([&] { return !SpotRequests().empty(); }, 10000));
    EXPECT_EQ("GET http://dxtarvik.example/DxSpots.aspx?count=75&range=1 HTTP/1.1", SpotRequests()[0].request_line);
    plugin_->SendNotify(zv::kNotifyStopFeed);
    plugin_->Release();
  }
}

// The data folder lookup: a missing durerod.dll ends the call before any dialog, with the
// library's error raised to the host; a lookup that reports failure gives no folder, so nothing
// is read or written, while the dialog still works on the values in memory.
TEST_F(OptionsTest, DataFolderLookupFailures) {
  Load();
  plugin_->GetInfo();  // the module's initialisation (it reads the profile) while the library is there
  {
    Env missing("STANDIN_DUREROD_LOAD", "fail");
    EXPECT_FALSE(ShowDialog(nullptr, 1500));
  }
  expectedErrors_ = "Не удалось загрузить библиотеку durerod.dll\n";
  EXPECT_EQ(expectedErrors_, plugin_->RaisedErrors().empty() ? "" : plugin_->RaisedErrors()[0] + "\n");
  EXPECT_TRUE(IsWindowEnabled(host_->MainWindow()));

  Env failing("STANDIN_APPDATA_RESULT", "fail");
  std::string count;
  ASSERT_TRUE(ShowDialog([&](OptionsDialog& d) {
    count = OptionsDialog::Text(d.CountEdit());
    d.Click(d.OkButton());
  }));
  EXPECT_EQ("50", count);
  EXPECT_FALSE(zv::Exists(settingsFile_));
  wchar_t drive[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, drive);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((std::wstring(drive, 2) + L"\\Brennic").c_str()));
}

// With the feed running at a stored 6 s, the dialog confirmed or cancelled 2.5 s after a tick:
// only a changed interval moves the next tick (here two minutes away); an unchanged one and a
// cancelled dialog leave it where the running timer had it.
TEST_F(OptionsTest, TheRunningTimerFollowsOnlyAChangedInterval) {
  struct Case {
    const char* what;
    std::function<void(OptionsDialog&)> act;
    bool changed;
  } cases[] = {
      {"confirmed unchanged", [](OptionsDialog& d) { d.Click(d.OkButton()); }, false},
      {"cancelled after the arrows moved",
       [](OptionsDialog& d) {
         d.ClickArrow(true);
         d.Click(d.CancelButton());
       },
       false},
      {"confirmed with two minutes",
       [](OptionsDialog& d) {
         d.ClickArrow(true);
         d.Click(d.OkButton());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(zv::WriteBytes(settingsFile_, SettingsBytes(6000, 50)));
    Run();
    service_.ClearRequests();
    plugin_->SendNotify(zv::kNotifyStartFeed);
    ASSERT_TRUE(host_->PumpUntil([&] { return !SpotRequests().empty(); }, 10000));
    const int64_t started = SpotRequests()[0].received_ms;
    ASSERT_TRUE(ShowDialog([&](OptionsDialog& d) {
      WaitFor([&] { return spotsvc::NowMs() >= started + 2500; });
      c.act(d);
    }));
    host_->PumpUntil([&] { return SpotRequests().size() >= 2; },
                     static_cast<DWORD>(std::max<int64_t>(0, started + 10000 - spotsvc::NowMs())));
    const std::vector<spotsvc::Request> requests = SpotRequests();
    if (c.changed) {
      EXPECT_EQ(1u, requests.size()) << "no tick at the old rhythm";
    } else {
      ASSERT_LE(2u, requests.size());
      // Re-armed at the confirmation, it would come 8.5 s after the first.
      EXPECT_NEAR(6700, requests[1].received_ms - started, 1300) << "the next tick where it was due";
    }
    plugin_->SendNotify(zv::kNotifyStopFeed);
    plugin_->Release();
  }
}

// After TambRelease the dialog still loads and saves; no spot window, no host call.
TEST_F(OptionsTest, AfterReleaseTheDialogStillSaves) {
  Run();
  plugin_->Release();
  const size_t callsBefore = CallsIntoHost();
  ASSERT_TRUE(ShowDialog([](OptionsDialog& d) {
    d.ClickArrow(true);
    d.Click(d.OkButton());
  }));
  EXPECT_EQ(SettingsBytes(120000, 50), zv::ReadBytes(settingsFile_));
  EXPECT_EQ(callsBefore, CallsIntoHost());
}

// The stand-in host's menu item Plug-in > Options… opens the dialog over the main window.
TEST_F(OptionsTest, TheStandInHostsMenuItemOpensTheDialog) {
  Load();
  standin::OptionsCommand command(*host_, *plugin_);
  HMENU plugInMenu = GetSubMenu(GetMenu(host_->MainWindow()), 0);
  ASSERT_NE(nullptr, plugInMenu);
  const UINT item = GetMenuItemID(plugInMenu, 0);
  HWND owner = nullptr;
  hostkit::OptionsDialogDriver driver(host_->UiThread(), [&](OptionsDialog& d) {
    owner = GetWindow(d.Window(), GW_OWNER);
    d.Click(d.OkButton());
  });
  PostMessageW(host_->MainWindow(), WM_COMMAND, item, 0);
  host_->PumpUntil([&] { return zv::Exists(settingsFile_); }, 10000);
  EXPECT_TRUE(driver.Found());
  EXPECT_EQ(host_->MainWindow(), owner);
  EXPECT_EQ(SettingsBytes(60000, 50), zv::ReadBytes(settingsFile_));
}

}  // namespace
