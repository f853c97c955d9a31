// The plug-in's lifecycle as the host drives it: zedeveze.dll loaded by LoadLibrary into the
// stand-in host, the six entry points, the calls back into the host. Every test also checks, on
// the way out, that the host was called only on its user-interface thread, that no counted
// reference is left and that every host string block was freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/kit/host.h"
#include "host_balance.h"
#include "host/kit/host_text.h"
#include "host/kit/options_dialog.h"
#include "host/kit/plugin_module.h"

using namespace zv;

using hostkit::CallRecord;
using hostkit::ContextParts;
using hostkit::Host;
using hostkit::HostSettings;
using hostkit::PluginModule;

namespace {

// Matches the end of the logged name, so reference counting on any interface is recognised.
bool IsReferenceCounting(const std::string& method) {
  for (const char* suffix : {".AddRef", ".Release", ".QueryInterface"}) {
    std::string s(suffix);
    if (method.size() >= s.size() && method.compare(method.size() - s.size(), s.size(), s) == 0) return true;
  }
  return false;
}

class Lifecycle : public ::testing::Test {
 protected:
  // Each test gets its own data folder, host and loaded plug-in; a failed Load stops the test
  // before its body runs.
  void SetUp() override {
    HostSettings settings;
    settings.dataPath = hostkit::MakeTempFolder("lifecycle");
    host_ = std::make_unique<Host>(settings);
    plugin_ = std::make_unique<PluginModule>(*host_);
    ASSERT_TRUE(plugin_->Load()) << plugin_->Error();
  }

  // Release and Unload run while the host still exists, so the plug-in's cleanup calls reach it,
  // and the host-side checks come before the host is destroyed. The module is reset before the
  // host, and string blocks are compared last, once nothing of the host remains. Release also runs
  // after a test's own release, which the plug-in must accept.
  void TearDown() override {
    if (HasFailure()) std::cerr << "calls:\n" << host_->Log().Dump() << "\n";
    plugin_->Release();
    plugin_->Unload();
    std::string raised;
    for (const std::string& e : plugin_->RaisedErrors()) raised += e + "\n";
    // Each test states through expectedErrors_ how many errors it let the plug-in raise; any
    // errors raised are listed in the message.
    EXPECT_EQ(expectedErrors_, plugin_->RaisedErrors().size()) << raised;
    HostBalance::ExpectCallsOnUiThreadAndNoReferences(*host_);
    plugin_.reset();
    host_.reset();
    balance_.ExpectStringsFreed();
  }

  // The host's interface methods the plug-in called since the last ClearLog, in order, without
  // reference counting.
  std::vector<std::string> HostCalls() const {
    std::vector<std::string> out;
    for (const CallRecord& r : host_->Log().Calls())
      if (!r.toPlugin && r.method != "RaiseException" && !IsReferenceCounting(r.method)) out.push_back(r.method);
    return out;
  }
  size_t Count(const std::string& method) const { return host_->Log().Count(method); }
  void ClearLog() { host_->Log().Clear(); }
  // The panels made by CreatePanel, oldest first.
  std::vector<HWND> PluginPanels() const {
    std::vector<HWND> panels = host_->Panels();
    // Panels() lists the host's own panel first.
    panels.erase(panels.begin());  // the host's own panel
    return panels;
  }

  // Members are built in declaration order and destroyed in reverse. The balance therefore takes
  // its memory counts before the host allocates any string block.
  HostBalance balance_;  // before the host
  std::unique_ptr<Host> host_;
  std::unique_ptr<PluginModule> plugin_;
  // A test that provokes errors sets this so that TearDown's count matches.
  size_t expectedErrors_ = 0;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

bool StyleHas(HWND window, LONG_PTR bits) { return (GetWindowLongPtrW(window, GWL_STYLE) & bits) != 0; }

// Returns true when the expected names occur in calls in that order, with any other calls between
// them: {A, X, B} holds {A, B} but not {B, A}.
bool IsSubsequence(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  auto it = calls.begin();
  for (const std::string& e : expected) {
    it = std::find(it, calls.end(), e);
    if (it == calls.end()) return false;
    ++it;
  }
  return true;
}

}  // namespace

// Version and information need neither a run nor any host call, and they stay the same across Run
// and Release.
TEST_F(Lifecycle, VersionAndInformationAtAnyTime) {
  EXPECT_EQ(57, plugin_->GetVersion());
  zv::TPluginInfo info = plugin_->GetInfo();
  ASSERT_NE(nullptr, info.Name);
  ASSERT_NE(nullptr, info.Notice);
  ASSERT_NE(nullptr, info.Description);
  EXPECT_STREQ("\xCA\xEB\xE0\xF1\xF2\xE5\xF0 \"DX Tarvik\"", info.Name);
  EXPECT_STREQ("\xCA\xEB\xE0\xF1\xF2\xE5\xF0 \"DX Tarvik\". \xC2\xE5\xF0\xF1\xE8\xFF 1.0.2", info.Description);
  std::string notice = info.Notice;
  EXPECT_FALSE(notice.empty());
  // find_first_of catches either a CR or an LF.
  EXPECT_EQ(std::string::npos, notice.find_first_of("\r\n")) << "one line";
  EXPECT_EQ(0, info.Flag);
  EXPECT_TRUE(HostCalls().empty());

  ASSERT_NE(nullptr, plugin_->Run(host_->Context(), 1));
  EXPECT_EQ(57, plugin_->GetVersion());
  plugin_->Release();
  EXPECT_EQ(57, plugin_->GetVersion());
  // The texts are module constants: the same addresses at every call.
  EXPECT_EQ(info.Name, plugin_->GetInfo().Name);
}

TEST_F(Lifecycle, RunDocksTheSpotWindowIntoANewPanel) {
  HWND spot = plugin_->Run(host_->Context(), 3);
  ASSERT_TRUE(IsWindow(spot));
  EXPECT_EQ(L"ZedevezeSpotWindow", ClassOf(spot));
  EXPECT_TRUE(StyleHas(spot, WS_CHILD));
  EXPECT_FALSE(StyleHas(spot, WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_DLGFRAME));
  EXPECT_TRUE(StyleHas(spot, WS_VISIBLE));

  // Only the order of these four matters; other host calls may come between them.
  EXPECT_TRUE(IsSubsequence(HostCalls(), {"IHostMainWindow.GetApplication", "IHostApplication.GetDataPath",
                                          "IHostPanels.CreatePanel", "IHostPanels.GetPanelControl"}))
      << host_->Log().Dump();
  auto created = host_->Log().Calls("IHostPanels.CreatePanel");
  ASSERT_EQ(1u, created.size());
  // The logged arguments are the panel caption and the kind passed to Run.
  EXPECT_EQ("\"DX Tarvik\", 3", created[0].args);
  ASSERT_EQ(1u, PluginPanels().size());
  EXPECT_EQ(PluginPanels()[0], GetParent(spot));

  // A second run is no error: it returns 0, makes nothing and only changes the panel kind.
  ClearLog();
  // The kind 7 given here is kept for the next panel the plug-in creates, as the show below
  // checks.
  EXPECT_EQ(nullptr, plugin_->Run(host_->Context(), 7));
  EXPECT_TRUE(HostCalls().empty()) << host_->Log().Dump();

  // Hidden, the window goes back to the application window; the panel stays.
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyHidePanel));
  EXPECT_FALSE(StyleHas(spot, WS_VISIBLE));
  EXPECT_EQ(host_->ApplicationWindow(), GetParent(spot));
  EXPECT_EQ(0u, Count("IHostPanels.DestroyPanel"));

  // Shown again: a new panel with the latest kind.
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyShowPanel));
  // The log was cleared before the second run, so this is the only CreatePanel since then.
  created = host_->Log().Calls("IHostPanels.CreatePanel");
  ASSERT_EQ(1u, created.size());
  EXPECT_EQ("\"DX Tarvik\", 7", created[0].args);
  ASSERT_EQ(2u, PluginPanels().size());
  HWND secondPanel = GetParent(spot);
  EXPECT_NE(PluginPanels()[0], secondPanel);
  // The handle CreatePanel returned, as logged, is the window's new parent.
  EXPECT_EQ(hostkit::Hex(secondPanel), created[0].result);
  EXPECT_TRUE(StyleHas(spot, WS_VISIBLE));

  // Shown while in a panel: the same panel.
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyShowPanel));
  // There is still a single CreatePanel since the last ClearLog.
  EXPECT_EQ(1u, Count("IHostPanels.CreatePanel"));

  ClearLog();
  plugin_->Release();
  EXPECT_FALSE(IsWindow(spot));
  auto destroyed = host_->Log().Calls("IHostPanels.DestroyPanel");
  ASSERT_EQ(1u, destroyed.size());
  EXPECT_EQ(hostkit::Hex(secondPanel), destroyed[0].args);
  EXPECT_TRUE(IsSubsequence(HostCalls(), {"IHostPanels.DestroyPanel", "IHostPanels.UpdatePanels"}));
  // After the destroy, UpdatePanels is called with 0.
  EXPECT_EQ("0", host_->Log().Calls("IHostPanels.UpdatePanels").at(0).args);
}

// Without the panels interface the window is made but stays hidden under the application window.
// No notification in the list makes any host call.
TEST_F(Lifecycle, ContextWithoutPanelsKeepsTheWindowHidden) {
  ContextParts parts;
  parts.panels = false;
  HWND spot = plugin_->Run(host_->Context(parts), 1);
  ASSERT_TRUE(IsWindow(spot));
  EXPECT_FALSE(StyleHas(spot, WS_VISIBLE));
  EXPECT_EQ(host_->ApplicationWindow(), GetParent(spot));
  EXPECT_EQ(0u, Count("IHostPanels.CreatePanel"));

  ClearLog();
  for (auto pair : {std::make_pair(1, 26), std::make_pair(1, 36), std::make_pair(1, 41), std::make_pair(1, 42),
                    std::make_pair(1, 43), std::make_pair(4, 25), std::make_pair(4, 26), std::make_pair(2, 2),
                    std::make_pair(6, 2)}) {
    EXPECT_EQ(0, plugin_->SendNotify(pair.first, pair.second)) << pair.first << ", " << pair.second;
  }
  EXPECT_TRUE(HostCalls().empty()) << host_->Log().Dump();

  plugin_->Release();
  EXPECT_FALSE(IsWindow(spot));
  EXPECT_TRUE(HostCalls().empty()) << host_->Log().Dump();
}

// Pairs that must do nothing and answer 0, before the run, after the release and for unknown
// pairs while running.
TEST_F(Lifecycle, NotificationsOutsideTheRunDoNothing) {
  // The list includes pairs the plug-in handles while running, and unknown ones such as 1, 99 and
  // 5, 2.
  const std::vector<std::pair<int, int>> pairs = {{2, 2}, {3, 2}, {6, 2}, {1, 26}, {1, 36}, {1, 41},
                                                  {1, 42}, {1, 43}, {4, 25}, {4, 26}, {1, 99}, {5, 2}};
  for (const auto& p : pairs) EXPECT_EQ(0, plugin_->SendNotify(p.first, p.second)) << "before run " << p.first << ", " << p.second;
  EXPECT_TRUE(HostCalls().empty()) << host_->Log().Dump();

  ASSERT_NE(nullptr, plugin_->Run(host_->Context(), 1));
  ClearLog();
  for (auto p : {std::make_pair(1, 99), std::make_pair(5, 2), std::make_pair(2, 3), std::make_pair(0, 0)})
    EXPECT_EQ(0, plugin_->SendNotify(p.first, p.second)) << p.first << ", " << p.second;
  EXPECT_TRUE(HostCalls().empty()) << host_->Log().Dump();

  plugin_->Release();
  ClearLog();
  for (const auto& p : pairs) EXPECT_EQ(0, plugin_->SendNotify(p.first, p.second)) << "after release " << p.first << ", " << p.second;
  plugin_->Release();  // a second release is harmless
  EXPECT_TRUE(HostCalls().empty()) << host_->Log().Dump();
}

// Only a switch to the plug-in's own panel announces the service; a switch to another panel only
// fits the window to it.
TEST_F(Lifecycle, ActivePanelChangeHandsTheServiceToTheHost) {
  HWND spot = plugin_->Run(host_->Context(), 1);
  HWND panel = PluginPanels().at(0);

  // Another panel active: fitted to it, but the service is not announced.
  ClearLog();
  EXPECT_EQ(0, plugin_->SwitchPanel(host_->HostPanel()));
  EXPECT_EQ(0u, Count("IHostPanels.GetServiceLabel"));
  EXPECT_EQ(0u, Count("IHostPanels.SetOnline"));

  ClearLog();
  EXPECT_EQ(0, plugin_->SwitchPanel(panel));
  EXPECT_EQ("dxtarvik.example", host_->ServiceLabel());
  EXPECT_TRUE(IsSubsequence(HostCalls(), {"IHostPanels.GetServiceLabel", "IHostPanels.SetServiceParam",
                                          "IHostPanels.SetOnline", "IHostPanels.SetStatusText"}))
      << host_->Log().Dump();
  // SetServiceParam gets 0, and the host ends offline.
  EXPECT_EQ("0", host_->Log().Calls("IHostPanels.SetServiceParam").at(0).args);
  EXPECT_FALSE(host_->Online());

  RECT spotRect, panelRect;
  GetClientRect(panel, &panelRect);
  GetWindowRect(spot, &spotRect);
  // GetClientRect gives a left and top of 0, so right and bottom are the panel's width and height,
  // compared with the window's outer size.
  EXPECT_EQ(panelRect.right, spotRect.right - spotRect.left);
  EXPECT_EQ(panelRect.bottom, spotRect.bottom - spotRect.top);
}

TEST_F(Lifecycle, ResizeFollowsTheActivePanel) {
  HWND spot = plugin_->Run(host_->Context(), 1);
  HWND panel = PluginPanels().at(0);
  host_->ActivatePanel(panel);
  // The main window is resized with the plug-in's panel active. The notification then makes the
  // plug-in ask once for the active panel and fit to it.
  SetWindowPos(host_->MainWindow(), nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ClearLog();
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyPanelResized));
  RECT spotRect, panelRect;
  GetClientRect(panel, &panelRect);
  GetWindowRect(spot, &spotRect);
  EXPECT_EQ(panelRect.right, spotRect.right - spotRect.left);
  EXPECT_EQ(panelRect.bottom, spotRect.bottom - spotRect.top);
  POINT origin = {0, 0};
  // Mapped into the parent's coordinates, the window's origin must be the panel's top-left corner.
  MapWindowPoints(spot, GetParent(spot), &origin, 1);
  EXPECT_EQ(0, origin.x);
  EXPECT_EQ(0, origin.y);
  EXPECT_EQ(1u, Count("IHostPanels.GetActivePanel"));
}

TEST_F(Lifecycle, FeedAndPostingAnswerSentEvenWhenAnotherPanelIsActive) {
  plugin_->Run(host_->Context(), 1);
  HWND panel = PluginPanels().at(0);
  struct Case {
    HWND active;
    int type, code;
  };
  // Each of these pairs answers 0xFFFF, whichever panel is active.
  for (const Case& c : {Case{host_->HostPanel(), 4, 25}, Case{host_->HostPanel(), 4, 26},
                        Case{host_->HostPanel(), 1, 42}, Case{panel, 1, 42}, Case{panel, 4, 25},
                        Case{panel, 4, 26}}) {
    host_->ActivatePanel(c.active);
    ClearLog();
    EXPECT_EQ(0xFFFF, plugin_->SendNotify(c.type, c.code)) << c.type << ", " << c.code;
    // With another panel active nothing is started: the plug-in only asked which panel it is.
    if (c.active != panel && c.type == 4) {
      std::vector<std::string> calls = HostCalls();
      ASSERT_EQ(2u, calls.size()) << host_->Log().Dump();
      EXPECT_EQ("IHostPanels.GetActivePanel", calls[0]);
      // The last ten characters give the method name, whatever interface it was called on.
      EXPECT_EQ(".GetHandle", calls[1].substr(calls[1].size() - 10));
    }
  }
  host_->ActivatePanel(host_->HostPanel());
  ClearLog();
  // Clearing the table answers 0 and asks for the active panel once.
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyClearTable));
  EXPECT_EQ(1u, Count("IHostPanels.GetActivePanel"));
}

// After a hide the window is no longer in a panel, so release has no panel to destroy or update.
TEST_F(Lifecycle, ReleaseAfterHideDestroysNoPanel) {
  HWND spot = plugin_->Run(host_->Context(), 1);
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyHidePanel));
  ClearLog();
  plugin_->Release();
  EXPECT_FALSE(IsWindow(spot));
  EXPECT_EQ(0u, Count("IHostPanels.DestroyPanel"));
  EXPECT_EQ(0u, Count("IHostPanels.UpdatePanels"));
}

// The log is not cleared between the runs, so created holds both CreatePanel calls, and the second
// one carries the new kind 2.
TEST_F(Lifecycle, RunAfterReleaseStartsClean) {
  HWND first = plugin_->Run(host_->Context(), 1);
  plugin_->Release();
  HWND second = plugin_->Run(host_->Context(), 2);
  ASSERT_TRUE(IsWindow(second));
  EXPECT_FALSE(IsWindow(first));
  // A new panel, not the stale handle of the destroyed one.
  auto created = host_->Log().Calls("IHostPanels.CreatePanel");
  ASSERT_EQ(2u, created.size());
  EXPECT_EQ("\"DX Tarvik\", 2", created[1].args);
  ASSERT_EQ(1u, PluginPanels().size());
  EXPECT_EQ(PluginPanels()[0], GetParent(second));
  ClearLog();
  plugin_->Release();
  auto destroyed = host_->Log().Calls("IHostPanels.DestroyPanel");
  ASSERT_EQ(1u, destroyed.size());
  EXPECT_FALSE(IsWindow(second));
  // The destroyed panel is gone from the host's list, leaving only the host's own panel.
  EXPECT_TRUE(PluginPanels().empty());
}

// A null context and a context without a main window each raise one error and return null;
// expectedErrors_ tells TearDown to allow both.
TEST_F(Lifecycle, BrokenContextIsReportedAndStartsNothing) {
  EXPECT_EQ(nullptr, plugin_->Run(nullptr, 1));
  zv::THostContext partial = *host_->Context();
  partial.MainWindow = nullptr;
  EXPECT_EQ(nullptr, plugin_->Run(&partial, 1));
  expectedErrors_ = 2;
  ASSERT_EQ(2u, plugin_->RaisedErrors().size());
  EXPECT_FALSE(plugin_->RaisedErrors()[0].empty());
  EXPECT_TRUE(HostCalls().empty());
  // Nothing was started: the next run works as a first one.
  HWND spot = plugin_->Run(host_->Context(), 1);
  EXPECT_TRUE(IsWindow(spot));
  EXPECT_EQ(1u, Count("IHostPanels.CreatePanel"));
}

// Unload without Release must still destroy the window. The CreatePanel count covers both runs,
// because the log is never cleared.
TEST_F(Lifecycle, UnloadWithoutReleaseLeavesNoWindowBehind) {
  HWND spot = plugin_->Run(host_->Context(), 1);
  ASSERT_TRUE(IsWindow(spot));
  plugin_->Unload();
  EXPECT_FALSE(IsWindow(spot));
  // Loaded again, the window class is registered anew and the plug-in starts as before.
  ASSERT_TRUE(plugin_->Load()) << plugin_->Error();
  HWND again = plugin_->Run(host_->Context(), 1);
  EXPECT_TRUE(IsWindow(again));
  plugin_->Release();
  // The host's own panel cleanup of the abandoned panel is the host's; two panels were made.
  EXPECT_EQ(2u, Count("IHostPanels.CreatePanel"));
}

TEST_F(Lifecycle, OptionsDialogNeedsNoRun) {
  // The driver runs on the host's UI thread and clicks Cancel on the dialog, so ShowOptionsDialog
  // returns; no Run comes before it.
  hostkit::OptionsDialogDriver cancel(host_->UiThread(), [](hostkit::OptionsDialog& d) { d.Click(d.CancelButton()); });
  plugin_->ShowOptionsDialog(host_->MainWindow());
  EXPECT_TRUE(cancel.Found());
  EXPECT_TRUE(HostCalls().empty());
}
