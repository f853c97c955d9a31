// The spot feed as the host sees it: refreshes started through TambSendNotify, pages fetched from
// the local spot service over loopback, the enriched spots handed to the host's alerts, band map,
// status line and table reader.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "debug_output.h"
#include "feed_fixture.h"
#include "host/kit/file_bytes.h"
#include "tests/win_http/fixed_headers.h"
#include "host/kit/host_text.h"
#include "host/program/plugin_settings.h"
#include "host/kit/reference/band_plan.h"
#include "host/kit/reference/prefixes.h"
#include "host/kit/reference/work_log.h"
#include "host/spotsvc/http_text.h"

using namespace zv;

namespace {

using spotsvc::Mode;
using spotsvc::Request;
using spotsvc::Spot;

// Field names, code page 1251.
const char kSpotter[] = "\xD1\xEF\xEE\xF2\xE5\xF0";
const char kBand[] = "\xC4\xE8\xE0\xEF\xE0\xE7\xEE\xED";
const char kFrequency[] = "\xD7\xE0\xF1\xF2\xEE\xF2\xE0";
const char kMode[] = "\xC2\xE8\xE4";
const char kCallsign[] = "\xCF\xEE\xE7\xFB\xE2\xED\xEE\xE9";
const char kCountry[] = "\xD1\xF2\xF0\xE0\xED\xE0";
const char kContinent[] = "\xCA\xEE\xED\xF2.";
const char kDistance[] = "\xD0\xE0\xF1\xF1\xF2.";
const char kComment[] = "\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9";
const char kAzimuth[] = "\xC0\xE7.";

char LocaleChar(LCTYPE type) {
  char text[8] = {};
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text) > 1 ? text[0] : '?';
}

TEST_F(FeedTest, ANormalPageReachesAlertsBandMapTableAndStatusLine) {
  hostkit::Entity none;
  ASSERT_FALSE(hostkit::LookupPrefix("Q0QQ", none)) << "the unknown callsign of this case";
  const std::vector<Spot> spots = {
      {"RA3XYZ-@", "14025.0", "DL1ABC", "CQ up 5", "1234Z"},
      {"UA9ABC", "3505.0", "JA1XYZ", "tnx qso", "0912Z"},
      {"K1TTT", "7100.0", "VK2ABC", "band map hides 7", "2359Z"},
      {"DL5AA", "21010.0", "Q0QQ", "no such prefix", "0000Z"},
      {"N0XX", "1000.0", "W1AW", "outside every band", "0101Z"},
  };
  ServeSpots(spots);
  settings_.hiddenBands = {"7"};
  Start();
  ASSERT_TRUE(StartFeedAndWait());

  // One request, exactly as the service expects it, for the service's own address (the local
  // service answers as the host's proxy).
  std::vector<Request> requests = RequestsFor("/DxSpots.aspx");
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("GET http://dxtarvik.example/DxSpots.aspx?count=50&range=1 HTTP/1.1", requests[0].request_line);
  EXPECT_EQ("dxtarvik.example", requests[0].Header("Host"));
  EXPECT_TRUE(requests[0].proxied);
  EXPECT_FALSE(requests[0].Has("Proxy-Authorization"));
  ExpectFixedHeaders(requests[0]);

  EXPECT_EQ("Online", host_->StatusText());
  EXPECT_TRUE(host_->Online());
  EXPECT_EQ(1u, host_->Log().Count("IHostPanels.EndSpotUpdate"));
  EXPECT_EQ(0, host_->BandMapTable().DisableCount()) << "the band map's display is resumed";

  // The table as the host reads it, in page order, with the locale's separators.
  const char decimal = LocaleChar(LOCALE_SDECIMAL), time = LocaleChar(LOCALE_STIME);
  EXPECT_EQ(decimal, host_->DecimalSeparator());
  auto rows = Rows({kSpotter, "UTC", kBand, kFrequency, kMode, kCallsign, kCountry, "DXCC", kContinent, kComment,
                    "NewDXCC", "ID", kDistance, kAzimuth});
  ASSERT_EQ(spots.size(), rows.size());
  auto alerts = host_->Alerts();
  ASSERT_EQ(spots.size(), alerts.size());
  std::set<std::string> ids;
  for (size_t i = 0; i < spots.size(); ++i) {
    SCOPED_TRACE(spots[i].callsign);
    const std::vector<std::string>& row = rows[i];
    const hostkit::AlertSpot& alert = alerts[i];
    hostkit::BandAndMode plan;
    const bool inBand = hostkit::FindBandAndMode(std::stoi(spots[i].frequency), decimal, plan);
    hostkit::Entity entity;
    const bool known = hostkit::LookupPrefix(spots[i].callsign, entity);
    bool continentWorked = false, dxccWorked = false;
    if (known) hostkit::WorkedStatus(entity.continent, entity.dxcc, 1, continentWorked, dxccWorked);

    EXPECT_EQ(spots[i].time.substr(0, 2) + time + spots[i].time.substr(2, 2), row[1]);
    EXPECT_EQ(inBand ? plan.band : "", row[2]);
    EXPECT_EQ(spots[i].frequency, row[3]);
    EXPECT_EQ(inBand ? plan.mode : "", row[4]);
    EXPECT_EQ(spots[i].callsign, row[5]);
    EXPECT_EQ(known ? entity.country : "", row[6]);
    EXPECT_EQ(known ? entity.dxcc : "", row[7]);
    EXPECT_EQ(known ? entity.continent : "", row[8]);
    EXPECT_EQ(spots[i].comment, row[9]);
    EXPECT_EQ(known ? (dxccWorked ? "False" : "True") : "", row[10]);
    EXPECT_TRUE(ids.insert(row[11]).second && !row[11].empty()) << "a new identifier per spot";

    EXPECT_EQ(spots[i].frequency, alert.frequency);
    EXPECT_EQ(row[2], alert.band);
    EXPECT_EQ(row[11], alert.id);
    EXPECT_EQ(row[4], alert.mode);
    EXPECT_EQ(spots[i].callsign, alert.callsign);
    EXPECT_EQ(row[6], alert.country);
    EXPECT_EQ(spots[i].comment, alert.comment);
    EXPECT_EQ(spots[i].time.substr(0, 2) + time + spots[i].time.substr(2), alert.utc) << "the whole time text";
    EXPECT_EQ(!dxccWorked, alert.newDxcc);
    EXPECT_EQ(!continentWorked, alert.newCont);
  }
  EXPECT_EQ("RA3XYZ", rows[0][0]) << "the spotter without -@";
  // The host's reading moved through the rows: the band map's azimuth shows the current one's.
  EXPECT_EQ(rows.back()[13], host_->AzimuthText());
  EXPECT_FALSE(rows.back()[13].empty());
  EXPECT_EQ(std::string("3") + decimal + "5", rows[1][2]);

  // The band map gets the spots of the bands it shows, read back from the rows.
  auto bandMap = host_->BandMapSpots();
  ASSERT_EQ(3u, bandMap.size());
  const size_t shown[] = {0, 1, 3};
  for (size_t k = 0; k < 3; ++k) {
    const size_t i = shown[k];
    SCOPED_TRACE(spots[i].callsign);
    EXPECT_EQ(rows[i][11], bandMap[k].id);
    EXPECT_EQ(rows[i][4], bandMap[k].mode);
    EXPECT_EQ(rows[i][5], bandMap[k].callsign);
    EXPECT_EQ(rows[i][7], bandMap[k].dxcc);
    EXPECT_EQ(rows[i][8], bandMap[k].continent);
    EXPECT_EQ(rows[i][12].empty() ? 0 : std::stoi(rows[i][12]), bandMap[k].distance);
    EXPECT_EQ(rows[i][13].empty() ? 0 : std::stoi(rows[i][13]), bandMap[k].azimuth);
  }

  // The grid the host was given: a window inside the spot window, over the same table.
  ASSERT_NE(nullptr, host_->ActiveGrid());
  EXPECT_EQ(static_cast<void*>(host_->ActiveDataSet()), host_->ActiveGrid()->GetDataSet());
  EXPECT_TRUE(IsWindow(host_->ActiveGrid()->GetHandle()));
  EXPECT_TRUE(IsChild(panel_, host_->ActiveGrid()->GetHandle()));
}

TEST_F(FeedTest, ThroughTheHostsProxyWithItsCredentials) {
  const std::string login = "\xC8\xE2\xE0\xED";  // code page 1251 bytes
  const std::string password = "p@ss:w\xF8rd";
  service_.RequireProxyCredentials(login, password);
  settings_.proxyEnabled = true;
  settings_.proxyHost = "127.0.0.1";
  settings_.proxyPort = service_.Port();
  settings_.proxyLogin = login;  // answered scrambled by the host
  settings_.proxyPassword = password;
  settings_.proxyBasicAuthentication = true;
  Start();

  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ("Online", host_->StatusText());
  Request r = RequestsFor("/DxSpots.aspx").back();
  EXPECT_TRUE(r.proxied);
  EXPECT_EQ("GET http://dxtarvik.example/DxSpots.aspx?count=50&range=1 HTTP/1.1", r.request_line);
  EXPECT_EQ("dxtarvik.example", r.Header("Host"));
  const std::string auth = r.Header("Proxy-Authorization");
  ASSERT_EQ(0u, auth.find("Basic "));
  EXPECT_EQ(login + ":" + password, spotsvc::Base64Decode(auth.substr(6)));
  ExpectFixedHeaders(r);
  const std::vector<std::string> rows = Callsigns();
  ASSERT_EQ(50u, rows.size());

  // The host's settings change: without basic authentication this proxy refuses.
  host_->UpdateSettings([](hostkit::HostSettings& s) { s.proxyBasicAuthentication = false; });
  plugin_->SendNotify(zv::kNotifySettingsChanged);
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ(kFailureText, host_->StatusText());
  EXPECT_EQ(407, RequestsFor("/DxSpots.aspx").back().status);
  EXPECT_FALSE(RequestsFor("/DxSpots.aspx").back().Has("Proxy-Authorization"));
  EXPECT_EQ(rows, Callsigns()) << "the earlier rows stay";

  // Proxy off: straight to the service's own address, which this machine cannot reach; the
  // local service (no longer the proxy) sees nothing.
  const size_t seen = service_.Requests().size();
  host_->UpdateSettings([](hostkit::HostSettings& s) { s.proxyEnabled = false; });
  plugin_->SendNotify(zv::kNotifySettingsChanged);
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ(kFailureText, host_->StatusText());
  EXPECT_EQ(seen, service_.Requests().size());
}

// Each failure also leaves one line in the debugger output with its cause, so that the kinds of
// failure read apart in the field while the host sees only the failure text.
TEST_F(FeedTest, EveryFailureEndsInTheFailureTextWithTheEarlierRowsKept) {
  struct Case {
    const char* name;
    std::function<void(spotsvc::SpotService&)> set;
    const char* trace;  // the debugger output of the refresh
  };
  const char kPageMarkers[] = "refresh: spots page: spots page without its <pre> block and the <br> at either end";
  const std::vector<Case> cases = {
      {"stall before the head", [](auto& s) { s.SetMode(Mode::StallBeforeHead); },
       "refresh: download: WinHttpReceiveResponse failed ("},
      {"stall in the head", [](auto& s) { s.SetMode(Mode::StallInHead); }, "refresh: download: incomplete response head"},
      {"connection reset", [](auto& s) { s.SetMode(Mode::Reset); }, "refresh: download: WinHttpReceiveResponse failed ("},
      {"body shorter than its length", [](auto& s) { s.SetMode(Mode::ShortBody); },
       "refresh: download: response body shorter than its Content-Length"},
      {"chunked body cut short", [](auto& s) { s.SetMode(Mode::ChunkedCut); }, kPageMarkers},
      {"redirect", [](auto& s) { s.SetMode(Mode::Redirect); }, "refresh: download: HTTP status 301"},
      {"not found", [](auto& s) { s.SetMode(Mode::NotFound); }, "refresh: download: HTTP status 404"},
      {"server error", [](auto& s) { s.SetMode(Mode::ServerError); }, "refresh: download: HTTP status 500"},
      {"proxy refusing", [](auto& s) { s.SetFixedResponse(407, ""), s.SetMode(Mode::Fixed); },
       "refresh: download: HTTP status 407"},
      {"page over 8 MiB", [](auto& s) { s.SetMode(Mode::HugePage); }, "refresh: download: response body larger than 8 MiB"},
      {"binary garbage", [](auto& s) { s.SetMode(Mode::Garbage); }, kPageMarkers},
      {"empty page", [](auto& s) { s.SetFixedResponse(200, ""), s.SetMode(Mode::Fixed); }, kPageMarkers},
      {"no spot block",
       [](auto& s) { s.SetFixedResponse(200, "<html><body>maintenance</body></html>"), s.SetMode(Mode::Fixed); },
       kPageMarkers},
  };
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  ASSERT_EQ("Online", host_->StatusText());
  const std::vector<std::string> rows = Callsigns();
  ASSERT_EQ(50u, rows.size());
  const size_t alerts = host_->Alerts().size();

  DebugOutput debugOutput;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(service_);
    debugOutput.Clear();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartFeedAndWait(20000)) << "no hang";
    const std::vector<std::string> traced = debugOutput.Lines("zedeveze: ");
    ASSERT_EQ(1u, traced.size());
    EXPECT_EQ(0u, traced[0].find(std::string("zedeveze: ") + c.trace)) << traced[0];
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(12));
    EXPECT_EQ(kFailureText, host_->StatusText());
    EXPECT_EQ(rows, Callsigns());
    EXPECT_EQ(alerts, host_->Alerts().size());
    service_.SetMode(Mode::Normal);
  }

  // The service answering again: the feed goes on as before.
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ("Online", host_->StatusText());
  EXPECT_EQ(50u, Callsigns().size());

  // No service at all.
  service_.Stop();
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ(kFailureText, host_->StatusText());
  EXPECT_EQ(50u, Callsigns().size());
}

TEST_F(FeedTest, StartsWhileARefreshRunsGiveOneMoreRefreshAndNeverOverlap) {
  Start();
  service_.SetResponseDelay(400);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0xFFFF, plugin_->SendNotify(zv::kNotifyStartFeed));
  ASSERT_TRUE(WaitForRefreshes(2));
  host_->Pump(1000);

  const std::vector<Request> requests = RequestsFor("/DxSpots.aspx");
  ASSERT_EQ(2u, requests.size()) << "the third start merged into the waiting one";
  EXPECT_EQ(1, service_.MaxConcurrent());
  EXPECT_GE(requests[1].received_ms, requests[0].answered_ms);
  EXPECT_EQ(2u, host_->Log().Count("IHostPanels.EndSpotUpdate"));
  EXPECT_EQ("Online", host_->StatusText());
}

TEST_F(FeedTest, TheTimerRefreshesAtTheStoredIntervalUntilTheFeedStops) {
  ASSERT_TRUE(standin::WritePluginSettings(settings_.dataPath, 300, 20));
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ("GET http://dxtarvik.example/DxSpots.aspx?count=20&range=1 HTTP/1.1",
            RequestsFor("/DxSpots.aspx")[0].request_line);
  EXPECT_EQ(20u, Callsigns().size());
  ASSERT_TRUE(WaitForRefreshes(3, 5000)) << "the timer ticks";

  EXPECT_EQ(0xFFFF, plugin_->SendNotify(zv::kNotifyStopFeed));
  EXPECT_EQ("", host_->StatusText());
  EXPECT_FALSE(host_->Online());
  host_->Pump(300);  // a refresh already under way may finish
  const size_t requests = RequestsFor("/DxSpots.aspx").size();
  host_->Pump(1200);
  EXPECT_EQ(requests, RequestsFor("/DxSpots.aspx").size()) << "the timer is off";

  // The panel shown again: the host is told offline and gets the empty status back.
  plugin_->SwitchPanel(host_->HostPanel());
  plugin_->SwitchPanel(panel_);
  EXPECT_EQ("", host_->StatusText());
  EXPECT_FALSE(host_->Online());
}

TEST_F(FeedTest, HiddenWhileFeedingTheTicksFailOnTheClosedTable) {
  ASSERT_TRUE(standin::WritePluginSettings(settings_.dataPath, 300, 50));
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  ASSERT_EQ("Online", host_->StatusText());

  plugin_->SendNotify(zv::kNotifyHidePanel);
  EXPECT_FALSE(host_->Online());
  ASSERT_TRUE(WaitForRefreshes(1, 5000));
  EXPECT_EQ(kFailureText, host_->StatusText());

  // Shown again (in a new panel): the next ticks fill the new table.
  plugin_->SendNotify(zv::kNotifyShowPanel);
  panel_ = host_->Panels().back();
  plugin_->SwitchPanel(panel_);
  ASSERT_TRUE(host_->PumpUntil([&] { return host_->StatusText() == "Online"; }, 5000));
  EXPECT_EQ(50u, Callsigns().size());
}

TEST_F(FeedTest, ReleaseDuringAStalledDownloadReturnsAtOnce) {
  Start();
  service_.SetMode(Mode::StallBeforeHead);
  const size_t statusCalls = StatusTextCalls();
  plugin_->SendNotify(zv::kNotifyStartFeed);
  ASSERT_TRUE(host_->PumpUntil([&] { return RequestsFor("/DxSpots.aspx").size() == 1; }, 5000));
  host_->Pump(200);

  const auto started = std::chrono::steady_clock::now();
  plugin_->Release();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, std::chrono::seconds(1));
  plugin_->Unload();

  // The worker, still blocked, keeps the code mapped; the host goes on.
  EXPECT_NE(nullptr, GetModuleHandleA("zedeveze.dll"));
  DWORD_PTR answer = 0;
  EXPECT_NE(0, SendMessageTimeoutW(host_->MainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer));
  // Once the request has timed out the worker ends and the module goes.
  EXPECT_TRUE(host_->PumpUntil([] { return GetModuleHandleA("zedeveze.dll") == nullptr; }, 15000));
  EXPECT_EQ(statusCalls, StatusTextCalls()) << "the discarded download reports nothing";
  EXPECT_TRUE(host_->Alerts().empty());
}

// A host that unloads the plug-in without releasing it while a download hangs: the worker keeps
// the module until its request times out and then drops the last reference on its own thread.
// The spot window, which belongs to the host's thread, must neither outlive the code nor be
// destroyed from the worker; the host goes on, and the plug-in loads and runs again. With a
// timer faster than the time-out, refreshes queue behind the stalled one and the window is busy
// with the failed download just when the worker ends.
TEST_F(FeedTest, UnloadWithoutReleaseDuringAStalledDownload) {
  struct Case {
    const char* name;
    int interval;          // Timer1, milliseconds; 0 keeps the default
    DWORD serviceStallMs;  // after the unload, the service stalls this long more, then answers
  };
  const Case cases[] = {
      {"one download hanging", 0, 0},
      {"the timer queueing refreshes behind it", 300, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.interval) {
      ASSERT_TRUE(standin::WritePluginSettings(settings_.dataPath, c.interval, 20));
    }
    service_.SetMode(Mode::Normal);
    Start();
    const HWND panelControl = GetParent(spotWindow_);
    service_.SetMode(Mode::StallBeforeHead);
    plugin_->SendNotify(zv::kNotifyStartFeed);
    ASSERT_TRUE(host_->PumpUntil([&] { return RequestsFor("/DxSpots.aspx").size() == 1; }, 5000));
    host_->Pump(700);
    // Work for the window procedure around the unload: a size change and repaints.
    SetWindowPos(panelControl, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    plugin_->Unload();
    EXPECT_NE(nullptr, GetModuleHandleA("zedeveze.dll")) << "the blocked worker keeps the code mapped";
    EXPECT_TRUE(IsWindow(spotWindow_));
    const auto unloaded = std::chrono::steady_clock::now();
    host_->Pump(c.serviceStallMs);
    service_.SetMode(Mode::Normal);
    EXPECT_TRUE(host_->PumpUntil([] { return GetModuleHandleA("zedeveze.dll") == nullptr; }, 15000));
    const auto gone = std::chrono::steady_clock::now() - unloaded;
    for (int i = 0; i < 10; ++i) {
      InvalidateRect(panelControl, nullptr, TRUE);
      host_->Pump(100);
    }
    std::printf("%s: module gone %lld ms after the host's FreeLibrary, %zu downloads\n", c.name,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(gone).count()),
                RequestsFor("/DxSpots.aspx").size());
    EXPECT_FALSE(IsWindow(spotWindow_)) << "the spot window outlived its code";
    DWORD_PTR answer = 0;
    EXPECT_NE(0, SendMessageTimeoutW(host_->MainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, 1000, &answer));
    Stop();  // host calls on the user-interface thread only, no reference left
    service_.ClearRequests();
  }

  // Loaded again, the plug-in registers its window class anew and feeds.
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ("Online", host_->StatusText());
  EXPECT_EQ(20u, Callsigns().size());
}

// The message box of an error in the spot window's show handling, open across an unload: the
// host unloads the plug-in (without releasing it) from inside the box while a download hangs.
// The download times out and the worker ends while the box is still open; the module stays
// mapped as long as the box is open, and goes once the plug-in's code has returned.
hostkit::PluginModule* g_unloadFromTimer = nullptr;
void CALLBACK UnloadFromTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  g_unloadFromTimer->Unload();
}

TEST_F(FeedTest, AnUnloadWaitsForTheUserInterfaceThreadToLeaveAnOpenMessageBox) {
  Start();
  service_.SetMode(Mode::StallBeforeHead);
  plugin_->SendNotify(zv::kNotifyStartFeed);
  ASSERT_TRUE(host_->PumpUntil([&] { return RequestsFor("/DxSpots.aspx").size() == 1; }, 5000));
  plugin_->SendNotify(zv::kNotifyHidePanel);
  const size_t statusCalls = StatusTextCalls();

  // Showing the panel again fails in the show handling (the context lost its application
  // entry), which the plug-in shows in a message box; the host unloads from inside that box.
  zv::THostContext* context = host_->Context();
  context->Application = nullptr;
  g_unloadFromTimer = plugin_.get();
  SetTimer(nullptr, 0, 200, &UnloadFromTimer);
  bool mappedWhileOpen = false, workerEnded = false;
  std::thread closer([&] {
    HWND box = nullptr;
    for (int i = 0; i < 300 && !box; ++i, Sleep(50)) box = VisibleDialogOf(host_->UiThread());
    // The download fails while the box is open; the worker ends after its refresh.
    for (int i = 0; i < 300 && !workerEnded; ++i, Sleep(50)) workerEnded = StatusTextCalls() > statusCalls;
    Sleep(1500);
    mappedWhileOpen = GetModuleHandleA("zedeveze.dll") != nullptr;
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  plugin_->SendNotify(zv::kNotifyShowPanel);
  closer.join();
  EXPECT_TRUE(workerEnded);
  EXPECT_TRUE(mappedWhileOpen) << "unmapped under the open message box";
  EXPECT_TRUE(host_->PumpUntil([] { return GetModuleHandleA("zedeveze.dll") == nullptr; }, 5000));
  EXPECT_FALSE(IsWindow(spotWindow_)) << "the spot window outlived its code";
  host_->Context();  // the application entry back for the checks on the way out
}

TEST_F(FeedTest, PostingSendsTheHostsSpotWithEveryValueIntact) {
  // Spaces, '&', '=', '%', CR and LF, a header and a request line, and Cyrillic letters.
  const std::string info =
      "CQ & up=5 100% \xCF\xF0\xE8\xE2\xE5\xF2\r\nX-Evil: 1\r\n\r\nGET /DxSpots.aspx?count=1 HTTP/1.1";
  settings_.spotCommand = "DX 14025.0 DL1ABC " + info;
  settings_.operatorCallsign = "UA3TST";
  Start();

  // The feed not running: the host is not even asked.
  EXPECT_EQ(0xFFFF, plugin_->SendNotify(zv::kNotifyPostSpot));
  host_->Pump(500);
  EXPECT_EQ(0u, host_->Log().Count("IHostPanels.GetSpotCommand"));
  EXPECT_TRUE(service_.Postings().empty());

  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ(0xFFFF, plugin_->SendNotify(zv::kNotifyPostSpot));
  ASSERT_TRUE(host_->PumpUntil([&] { return !service_.Postings().empty(); }, 10000));
  host_->Pump(500);

  const std::vector<spotsvc::Posting> postings = service_.Postings();
  ASSERT_EQ(1u, postings.size());
  EXPECT_EQ("UA3TST", postings[0].call_sign);
  EXPECT_EQ("DL1ABC", postings[0].dx_call_sign);
  EXPECT_EQ("14025.0", postings[0].frequency);
  EXPECT_EQ(info, postings[0].info);

  const std::vector<Request> sent = RequestsFor("/SendSpot.aspx");
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(0u, sent[0].request_line.find("GET http://dxtarvik.example/SendSpot.aspx?callSign=UA3TST&dxCallSign=DL1ABC&frequency=14025.0&"
                                          "info=CQ%20%26%20up%3D5%20100%25%20%CF%F0%E8%E2%E5%F2%0D%0AX-Evil"));
  ExpectFixedHeaders(sent[0]);
  EXPECT_EQ(2u, service_.Requests().size()) << "one page, one posting, nothing smuggled in";
}

TEST_F(FeedTest, WithAnotherPanelActiveNoSpotReachesAlertsOrBandMap) {
  Start();
  service_.SetResponseDelay(600);
  plugin_->SendNotify(zv::kNotifyStartFeed);
  plugin_->SwitchPanel(host_->HostPanel());  // before the page arrives
  ASSERT_TRUE(WaitForRefreshes(1));

  EXPECT_EQ("Online", host_->StatusText());
  EXPECT_TRUE(host_->Alerts().empty());
  EXPECT_TRUE(host_->BandMapSpots().empty());
  EXPECT_EQ(0u, host_->Log().Count("IHostPanels.IsBandShown"));
  EXPECT_EQ(0u, host_->Log().Count("DataSet(BandMapTable).DisableControls"));
  EXPECT_EQ(50u, Callsigns().size()) << "the table is rebuilt all the same";
}

TEST_F(FeedTest, WithoutAlertServiceOrBandMapTheFeedStillRuns) {
  Start({true, false, false});
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ("Online", host_->StatusText());
  EXPECT_EQ(50u, Callsigns().size());
  EXPECT_TRUE(host_->Alerts().empty());
  EXPECT_TRUE(host_->BandMapSpots().empty());
}

TEST_F(FeedTest, ClearingTheTableEmptiesItOnlyWhileThePanelIsActive) {
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  ASSERT_EQ(50u, Callsigns().size());
  plugin_->SwitchPanel(host_->HostPanel());
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyClearTable));
  EXPECT_EQ(50, host_->ActiveDataSet()->RecordCount());
  plugin_->SwitchPanel(panel_);
  EXPECT_EQ(0, plugin_->SendNotify(zv::kNotifyClearTable));
  EXPECT_EQ(0, host_->ActiveDataSet()->RecordCount());
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ(50u, Callsigns().size()) << "the feed fills the new table";
}

// The window placement restores the sort field; a name that is no field of the table gives
// arrival order and is not written back.
TEST_F(FeedTest, TheTableFollowsTheRestoredSortField) {
  struct Case {
    std::string indexName;  // as the placement file holds it (UTF-8)
    std::vector<std::string> order;
    std::string saved;
  };
  const std::string callsignField = hostkit::Cp1251ToUtf8(kCallsign);
  const std::vector<Case> cases = {
      {callsignField, {"DL1ABC", "JA1XYZ", "W1AW"}, callsignField},
      {"NoSuchField", {"W1AW", "DL1ABC", "JA1XYZ"}, ""},
  };
  ServeSpots({{"A1AA", "14025.0", "W1AW", "", "1200Z"},
              {"A1AA", "14026.0", "DL1ABC", "", "1201Z"},
              {"A1AA", "14027.0", "JA1XYZ", "", "1202Z"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indexName);
    WritePlacement(c.indexName);

    Start();
    ASSERT_TRUE(StartFeedAndWait());
    EXPECT_EQ(c.order, Callsigns());
    Stop();

    const std::string saved = hostkit::ReadFileBytes(hostkit::Cp1251ToWide(PlacementFile()));
    EXPECT_NE(std::string::npos, saved.find("<_IndexName type=\"String\">" + c.saved + "</_IndexName>")) << saved;
  }
}

// The host's filter, in the register convention: only CW spots pass.
zv::HostBool ZV_REGCALL OnlyCw(void* context, void* table) {
  ++*static_cast<int*>(context);
  zv::HostString text;
  static_cast<zv::SpotTableApi*>(table)->FieldText(zv::HostString(kMode), text);
  return text.view() == "CW";
}

TEST_F(FeedTest, TheHostsFilterIsAskedForEachRowWithThatRowCurrent) {
  ServeSpots({{"A1AA", "14025.0", "DL1ABC", "", "1200Z"},
              {"A1AA", "14200.0", "JA1XYZ", "", "1201Z"},
              {"A1AA", "7010.0", "W1AW", "", "1202Z"}});
  Start();
  ASSERT_TRUE(StartFeedAndWait());
  zv::SpotTableApi* table = host_->ActiveDataSet();
  ASSERT_NE(nullptr, table);
  int asked = 0;
  table->SetFilter(&OnlyCw, &asked);
  EXPECT_GE(asked, 3);
  EXPECT_EQ(2, table->RecordCount());
  EXPECT_EQ((std::vector<std::string>{"DL1ABC", "W1AW"}), Callsigns());

  // A refresh deletes the hidden rows as well and filters the new ones.
  ASSERT_TRUE(StartFeedAndWait());
  EXPECT_EQ((std::vector<std::string>{"DL1ABC", "W1AW"}), Callsigns());
  table->SetFilter(nullptr, nullptr);
  EXPECT_EQ(3, table->RecordCount());
}

}  // namespace
