/*
 * Runs the plug-in inside the host kit against the local spot service. SetUp starts the service,
 * routes the settings' proxy to it and makes a temporary data folder. Start and LoadAndRun build
 * the host and the plug-in module. Stop releases and unloads the plug-in, waits for the module to
 * unmap and runs the end-of-test checks. The wait helpers pump the host's messages and count
 * SetStatusText calls in the host's call log, one per finished refresh.
 */
#include "feed_fixture.h"

#include <cstdio>
#include <iostream>

using namespace zv;

const char kFailureText[] =
    "\xD1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xE5 \xED\xE5 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xEE";

void FeedTest::SetUp() {
  balance_ = std::make_unique<HostBalance>();
  ASSERT_TRUE(service_.Start());
  service_.SetNewSpotInterval(0);  // the page changes only when a test changes it
  settings_.ProxyToLocalService(service_.Port());
  settings_.dataPath = hostkit::MakeTempFolder("feed");
}

void FeedTest::TearDown() {
  // Stop returns at once when a test already stopped, because it resets plugin_.
  Stop();
  service_.Stop();
  balance_->ExpectStringsFreed();
}

void FeedTest::LoadAndRun(hostkit::ContextParts parts) {
  host_ = std::make_unique<hostkit::Host>(settings_);
  plugin_ = std::make_unique<hostkit::PluginModule>(*host_);
  ASSERT_TRUE(plugin_->Load()) << plugin_->Error();
  spotWindow_ = plugin_->Run(host_->Context(parts), 1);
  ASSERT_NE(nullptr, spotWindow_);
}

void FeedTest::Start(hostkit::ContextParts parts) {
  LoadAndRun(parts);
  // A fatal assertion in LoadAndRun only leaves that function, so it is checked here. Without
  // panels there is nothing to switch to.
  if (HasFatalFailure() || !parts.panels) return;
  panel_ = host_->Panels().back();
  ASSERT_NE(host_->HostPanel(), panel_);
  plugin_->SwitchPanel(panel_);
}

void FeedTest::Stop() {
  if (!plugin_) return;
  // The heartbeat and its probe go first, so no probe action runs while the plug-in is being
  // released and unloaded.
  host_->StopHeartbeat();
  host_->SetHeartbeatProbe(nullptr);
  if (HasFailure()) std::cerr << "calls:\n" << host_->Log().Dump() << "\n";
  plugin_->Release();
  plugin_->Unload();
  // A worker still in a request keeps the module mapped until the request ends; the next test
  // starts with the module loaded afresh, its settings at their defaults.
  EXPECT_TRUE(host_->PumpUntil([] { return GetModuleHandleA("zedeveze.dll") == nullptr; }, 15000))
      << "the module stayed mapped";
  std::string raised;
  for (const std::string& e : plugin_->RaisedErrors()) raised += e + "\n";
  // The errors are joined into one message, so a failure shows all of them.
  EXPECT_TRUE(plugin_->RaisedErrors().empty()) << raised;
  HostBalance::ExpectCallsOnUiThreadAndNoReferences(*host_);
  // plugin_ goes before host_ because the module was built on *host_.
  plugin_.reset();
  host_.reset();
}

bool FeedTest::StartFeedAndWait(DWORD timeoutMs) {
  // Counted before the notification, so an earlier refresh's status text does not end the wait.
  const size_t before = StatusTextCalls();
  EXPECT_EQ(0xFFFF, plugin_->SendNotify(zv::kNotifyStartFeed));
  return host_->PumpUntil([&] { return StatusTextCalls() > before; }, timeoutMs);
}

bool FeedTest::WaitForRefreshes(size_t count, DWORD timeoutMs) {
  // The target is counted from now: with 5 calls so far and count 2, the wait ends at 7.
  const size_t target = StatusTextCalls() + count;
  return host_->PumpUntil([&] { return StatusTextCalls() >= target; }, timeoutMs);
}

std::vector<std::vector<std::string>> FeedTest::Rows(const std::vector<std::string>& fields) {
  return host_->ReadActiveTable(fields);
}

std::vector<std::string> FeedTest::Callsigns() {
  std::vector<std::string> calls;
  for (auto& row : Rows({"\xCF\xEE\xE7\xFB\xE2\xED\xEE\xE9"})) calls.push_back(row[0]);  // Позывной
  return calls;
}

std::vector<spotsvc::Request> FeedTest::RequestsFor(const std::string& path) const {
  std::vector<spotsvc::Request> out;
  // A substring match, so a proxied request's absolute target matches as well.
  for (const spotsvc::Request& r : service_.Requests())
    if (r.target.find(path) != std::string::npos) out.push_back(r);
  return out;
}

void FeedTest::ServeSpots(const std::vector<spotsvc::Spot>& spots) {
  service_.SetFixedResponse(200, spotsvc::RenderPage(spots));
  service_.SetMode(spotsvc::Mode::Fixed);
}

void FeedTest::WritePlacement(const std::string& indexNameUtf8) const {
  // The result is ignored because the folder may already exist from an earlier case.
  CreateDirectoryA((settings_.dataPath + "\\zedeveze").c_str(), nullptr);
  const std::string placement =
      "<?xml version=\"1.0\" ?><Configuration><Left type=\"Integer\">0</Left><Top type=\"Integer\">0</Top>"
      "<Width type=\"Integer\">300</Width><Height type=\"Integer\">200</Height>"
      "<WindowState type=\"Integer\">0</WindowState><Tag type=\"Integer\">0</Tag>"
      "<_BlendValue type=\"Integer\">255</_BlendValue><_IndexName type=\"String\">" +
      indexNameUtf8 + "</_IndexName></Configuration>";
  FILE* f = std::fopen(PlacementFile().c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(placement.data(), 1, placement.size(), f);
  std::fclose(f);
}

// Worked example: i = 61 gives frequency "14061.0", time "0101Z", callsign kCalls[5] and comment
// "#61". The i % 300 term keeps frequencies from 14000.0 to 14299.0.
std::vector<spotsvc::Spot> FeedTest::NumberedSpots(int count, int first) {
  static const char* const kCalls[] = {"DL1ABC", "JA1XYZ", "W1AW", "VK2ABC", "SM5AA", "UA3AA", "G4ABC", "F5XX"};
  std::vector<spotsvc::Spot> spots;
  for (int i = first; i < first + count; ++i) {
    char frequency[16], time[8];
    std::snprintf(frequency, sizeof frequency, "%d.0", 14000 + i % 300);
    std::snprintf(time, sizeof time, "%02d%02dZ", (i / 60) % 24, i % 60);
    spots.push_back({"RA3XYZ", frequency, kCalls[i % 8], "#" + std::to_string(i), time});
  }
  return spots;
}

void FeedTest::SlowHostWithHeartbeat() {
  host_->UpdateSettings([](hostkit::HostSettings& s) { s.lookupCostUs = 3000; });
  host_->StartHeartbeat(5);
}

void FeedTest::OnceBetweenSlices(std::function<void()> action) {
  // The probe acts only once the lookups have passed this snapshot, meaning a refresh has reached
  // a spot, while the EndSpotUpdate count is unchanged, meaning that refresh has not ended.
  const size_t lookups = host_->Log().Count("IHostReference.LookupCallsign");
  const size_t ends = host_->Log().Count("IHostPanels.EndSpotUpdate");
  *ranBetweenSlices_ = false;
  // The probe keeps its own copy of the flag and a raw host pointer, not the fixture.
  std::shared_ptr<bool> ran = ranBetweenSlices_;
  hostkit::Host* host = host_.get();
  host_->SetHeartbeatProbe([=] {
    if (*ran || host->Log().Count("IHostReference.LookupCallsign") <= lookups ||
        host->Log().Count("IHostPanels.EndSpotUpdate") != ends)
      return;
    *ran = true;
    action();
  });
}

static BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM result) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  // "#32770" is the window class of standard dialog boxes. Returning FALSE stops the enumeration
  // at the first visible one.
  if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(result) = window;
  return FALSE;
}

HWND VisibleDialogOf(DWORD thread) {
  HWND found = nullptr;
  // found stays null when the thread shows no dialog.
  EnumThreadWindows(thread, &TakeVisibleDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}
