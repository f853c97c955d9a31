// The plug-in started in the stand-in host, its panel the active one, with the local spot service
// as the web cluster. On the way out every test also checks that the host was called only on its
// user-interface thread, that no counted reference is left and that every host string was freed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/kit/host.h"
#include "tests/win_plugin/host_balance.h"
#include "host/kit/plugin_module.h"
#include "host/spotsvc/spot_feed.h"
#include "host/spotsvc/spot_service.h"

// Соединение не установлено
extern const char kFailureText[];

// The visible dialog box (a message box, the options dialog) of `thread`, or null.
HWND VisibleDialogOf(DWORD thread);

class FeedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads and starts the plug-in in a panel of its own and makes that panel the active one.
  void Start(hostkit::ContextParts parts = hostkit::ContextParts());
  // Loads and starts the plug-in; its panel is left as the host made it (not switched to).
  void LoadAndRun(hostkit::ContextParts parts = hostkit::ContextParts());
  // TambRelease and unloading, with the end-of-test checks; safe to call once more.
  void Stop();

  // (4, 25), then pumps until the refresh has set its status text. False on time-out.
  bool StartFeedAndWait(DWORD timeoutMs = 20000);
  // Pumps until `count` more refreshes have set their status text.
  bool WaitForRefreshes(size_t count, DWORD timeoutMs = 20000);
  size_t StatusTextCalls() const { return host_->Log().Count("IHostPanels.SetStatusText"); }

  // The rows the host reads through the table it was given, each as the texts of `fields`.
  std::vector<std::vector<std::string>> Rows(const std::vector<std::string>& fields);
  std::vector<std::string> Callsigns();
  // The requests the service received for `path` ("/DxSpots.aspx", "/SendSpot.aspx"), direct or
  // through the proxy.
  std::vector<spotsvc::Request> RequestsFor(const std::string& path) const;

  // A placement file <data>\zedeveze\mainform.config.xml restoring `indexNameUtf8` as the sort
  // field (the folder is made), and the bytes of that file.
  void WritePlacement(const std::string& indexNameUtf8) const;
  std::string PlacementFile() const { return settings_.dataPath + "\\zedeveze\\mainform.config.xml"; }

  // The page the service answers with from now on: these spots, in the service's format.
  void ServeSpots(const std::vector<spotsvc::Spot>& spots);
  // `count` spots with callsigns of known entities, `first` numbering them (time, frequency).
  static std::vector<spotsvc::Spot> NumberedSpots(int count, int first = 0);

  // A slow host (the host-cost mode: milliseconds in each callsign lookup), so that a refresh
  // takes many slices, and the host's heartbeat timer running.
  void SlowHostWithHeartbeat();
  // Runs `action` once, from the host's heartbeat (its lowest-priority message), while the next
  // refresh is under way: after its first spot and before its end.
  void OnceBetweenSlices(std::function<void()> action);
  // Whether OnceBetweenSlices has run its action.
  bool RanBetweenSlices() const { return *ranBetweenSlices_; }

  hostkit::HostSettings settings_;
  spotsvc::SpotService service_;
  std::unique_ptr<hostkit::Host> host_;
  std::unique_ptr<hostkit::PluginModule> plugin_;
  HWND panel_ = nullptr;
  HWND spotWindow_ = nullptr;  // TambRun's result
  std::shared_ptr<bool> ranBetweenSlices_ = std::make_shared<bool>(false);

 private:
  std::unique_ptr<HostBalance> balance_;
};
