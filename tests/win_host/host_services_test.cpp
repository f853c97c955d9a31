// The stand-in host's services, called as the plug-in calls them (the contract header's
// wrappers through the raw interfaces): answers, real windows, host strings balanced through
// hostmm.dll, reference counts, and the thread of every recorded call.
#include <gtest/gtest.h>

#include <thread>

#include "host/kit/host.h"
#include "host/kit/host_text.h"

using namespace zv;

using namespace hostkit;
using zv::HostString;

namespace {

// Fixture for the service tests: each test that uses it must leave the host-string counters as it
// found them.
class HostServices : public ::testing::Test {
 protected:
  // Counts are taken before the test builds any host, so blocks left by earlier tests are not
  // charged to this one.
  void SetUp() override {
    blocksBefore_ = MemLiveBlocks();
    badFreesBefore_ = MemBadFrees();
  }
  // A higher live count means some host string was never released; the bad-free counter must not
  // move either.
  void TearDown() override {
    EXPECT_EQ(MemLiveBlocks(), blocksBefore_) << "host strings not released";
    EXPECT_EQ(MemBadFrees(), badFreesBefore_);
  }
  int32_t blocksBefore_ = 0, badFreesBefore_ = 0;
};

// Reads the user locale's decimal separator. The zero-filled buffer keeps the result terminated,
// and a host with default settings is expected to format band text with it.
std::string LocaleSeparator() {
  char text[8] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text);
  return text;
}

}  // namespace

// Each answer comes from the settings given to Host, except the proxy login and password, which
// come back passed through Scramble. Answers for fields left unset here pin the host's defaults.
TEST_F(HostServices, ApplicationAnswersIncludingScrambledProxyCredentials) {
  HostSettings s;
  s.dataPath = "C:\\host data";
  s.proxyEnabled = true;
  s.proxyHost = "127.0.0.1";
  s.proxyPort = 3128;
  s.proxyLogin = "login";
  s.proxyPassword = "secret";
  Host host(s);
  zv::IHostApplication* app = host.Context()->Application;
  HostString text;
  app->GetDataPath(text);
  EXPECT_EQ(text.str(), "C:\\host data");
  app->GetProxyLogin(text);
  EXPECT_EQ(text.str(), Scramble("login"));
  app->GetProxyPassword(text);
  EXPECT_EQ(text.str(), Scramble("secret"));
  app->GetProxyHost(text);
  EXPECT_EQ(text.str(), "127.0.0.1");
  EXPECT_EQ(app->GetProxyPort(), 3128);
  EXPECT_TRUE(app->GetProxyEnabled());
  EXPECT_FALSE(app->GetProxyBasicAuthentication());
  app->GetOperatorCallsign(text);
  EXPECT_EQ(text.str(), "UA3TST");
  app->GetFontName(text);
  EXPECT_EQ(text.str(), "Tahoma");
  EXPECT_EQ(app->GetFontSize(), 8);
  EXPECT_EQ(app->GetCurrentLogId(), 1);
  // Settings can change on a live host, and IsBusy asked afterwards reports the updated value.
  host.UpdateSettings([](HostSettings& x) { x.busy = true; });
  EXPECT_TRUE(app->IsBusy());

  EXPECT_EQ(host.Log().Count("IHostApplication.GetProxyLogin"), 1u);
  std::vector<CallRecord> calls = host.Log().Calls("IHostApplication.GetDataPath");
  ASSERT_EQ(calls.size(), 1u);
  // Results are logged as quoted text with backslashes doubled, so the path is stored as "C:\\host
  // data", quotes included.
  EXPECT_EQ(calls[0].result, "\"C:\\\\host data\"");
}

TEST_F(HostServices, ReferenceAndLogAnswerFromBandPlanPrefixesAndLog) {
  Host host;
  zv::THostContext* ctx = host.Context();
  HostString mode, band;
  // For 3573 the host answers DIG and band 3.5, with the point replaced by the locale's separator.
  ASSERT_TRUE(ctx->Reference->GetModeAndBand(3573, mode, band));
  EXPECT_EQ(mode.str(), "DIG");
  EXPECT_EQ(band.str(), "3" + LocaleSeparator() + "5");  // the user locale's separator
  // For a frequency the band plan does not cover, the call returns false and also empties both
  // outputs, although they still held text from the previous call.
  EXPECT_FALSE(ctx->Reference->GetModeAndBand(12000, mode, band));
  EXPECT_TRUE(mode.empty());
  EXPECT_TRUE(band.empty());

  zv::TCallsignInfo info = {};
  bool found = false;
  ctx->Reference->LookupCallsign(HostString("JA1ABC"), found, info);
  ASSERT_TRUE(found);
  EXPECT_EQ(zv::HostStrView(info.DXCC()), "JA");
  EXPECT_EQ(zv::HostStrView(info.Continent()), "AS");
  EXPECT_EQ(zv::HostStrView(info.Country()), "\xDF\xEF\xEE\xED\xE8\xFF");  // in 1251
  // From KO85us (Moscow) to the table's position of Japan (36 N, 138 E).
  int distance = std::stoi(std::string(zv::HostStrView(info.Distance())));
  // Distance arrives as text and is parsed to whole units, so it is checked within 2; azimuth is
  // numeric and checked within 0.1.
  EXPECT_NEAR(distance, 7353, 2);
  EXPECT_NEAR(info.Azimuth, 60.5, 0.1);
  // The lookup stored host strings in info; they are released before info is reused, or TearDown's
  // live-block count would be off.
  info.ClearStrings();

  ctx->Reference->LookupCallsign(HostString("QQ1XYZ"), found, info);
  EXPECT_FALSE(found);

  bool continentWorked = false, dxccWorked = false;
  // Worked status is asked per continent and DXCC in log 1: both are worked for AS and JA, neither
  // for AF and ZS.
  ctx->Log->GetWorkedStatus(HostString("AS"), HostString("JA"), 1, continentWorked, dxccWorked);
  EXPECT_TRUE(continentWorked);
  EXPECT_TRUE(dxccWorked);
  ctx->Log->GetWorkedStatus(HostString("AF"), HostString("ZS"), 1, continentWorked, dxccWorked);
  EXPECT_FALSE(continentWorked);
  EXPECT_FALSE(dxccWorked);
}

// With the separator set to a comma, 1840 formats as 1,8. The band filter treats 1,8 and 1.8 as
// one band, so hiding 1.8 hides the comma form too, and empty band text reads as not shown.
TEST_F(HostServices, RussianBandTextWhenTheHostUsesAComma) {
  HostSettings s;
  s.decimalSeparator = ',';
  Host host(s);
  HostString mode, band;
  ASSERT_TRUE(host.Context()->Reference->GetModeAndBand(1840, mode, band));
  EXPECT_EQ(band.str(), "1,8");
  EXPECT_TRUE(host.Context()->Panels->IsBandShown(band));
  EXPECT_TRUE(host.Context()->Panels->IsBandShown(HostString("1.8")));
  host.UpdateSettings([](HostSettings& x) { x.hiddenBands = {"1.8"}; });
  EXPECT_FALSE(host.Context()->Panels->IsBandShown(band));
  EXPECT_FALSE(host.Context()->Panels->IsBandShown(HostString("")));
}

TEST_F(HostServices, PanelsAreRealChildWindowsTheHostCanSwitch) {
  Host host;
  zv::THostContext* ctx = host.Context();
  void* app = ctx->MainWindow->GetApplication();
  EXPECT_EQ(zv::HostAppWindow(app), host.ApplicationWindow());
  EXPECT_TRUE(IsWindow(host.ApplicationWindow()));

  HWND panel = ctx->Panels->CreatePanel(HostString("DX Tarvik"), 3);
  ASSERT_TRUE(IsWindow(panel));
  // A created panel is a child of the main window with the given caption, and it becomes the
  // active, visible panel at once.
  EXPECT_EQ(GetParent(panel), host.MainWindow());
  EXPECT_EQ(host.PanelCaption(panel), "DX Tarvik");
  zv::HostCtl* ctl = ctx->Panels->GetPanelControl(panel);
  ASSERT_NE(ctl, nullptr);
  EXPECT_EQ(ctl->GetHandle(), panel);
  EXPECT_GT(ctl->GetWidth(), 100);
  EXPECT_GT(ctl->GetHeight(), 100);
  EXPECT_EQ(ctx->Panels->GetActivePanel()->GetHandle(), panel);  // a new panel is shown
  EXPECT_TRUE(GetWindowLongW(panel, GWL_STYLE) & WS_VISIBLE);

  // Switching to the host's own panel hides the plug-in panel and leaves the main window active;
  // the main form given to the plug-in is that window.
  host.ActivatePanel(host.HostPanel());
  EXPECT_EQ(ctx->Panels->GetActivePanel()->GetHandle(), host.HostPanel());
  EXPECT_FALSE(GetWindowLongW(panel, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), host.MainWindow());
  EXPECT_EQ(ctx->Panels->GetMainForm()->GetHandle(), host.MainWindow());

  ctx->Panels->DestroyPanel(panel);
  // The window is checked only after UpdatePanels(0); from then on the old handle yields no
  // control.
  ctx->Panels->UpdatePanels(0);
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_EQ(ctx->Panels->GetPanelControl(panel), nullptr);

  ctx->Panels->GetServiceLabel()->SetText(HostString("dxtarvik.example"));
  EXPECT_EQ(host.ServiceLabel(), "dxtarvik.example");
  ctx->Panels->SetStatusText(HostString("Online"), 0);
  ctx->Panels->SetOnline(true);
  EXPECT_EQ(host.StatusText(), "Online");
  EXPECT_TRUE(host.Online());
  host.UpdateSettings([](HostSettings& x) { x.spotCommand = "UA3TST DL1ABC 14025.0 TNX"; });
  HostString command;
  ctx->Panels->GetSpotCommand(command);
  EXPECT_EQ(command.str(), "UA3TST DL1ABC 14025.0 TNX");
}

TEST_F(HostServices, AlertsAndBandMapKeepWhatTheyGet) {
  Host host;
  zv::THostContext* ctx = host.Context();
  // The two flags after the time become the alert's new-DXCC and new-continent marks.
  ctx->Alerts->NewSpot(HostString("14025.0"), HostString("14"), HostString("{ID}"), HostString("CW"),
                       HostString("JA1ABC"), HostString("Japan"), HostString("up 1"), HostString("12:34Z"), true,
                       false, 0);
  ASSERT_EQ(host.Alerts().size(), 1u);
  AlertSpot a = host.Alerts()[0];
  EXPECT_EQ(a.frequency, "14025.0");
  EXPECT_EQ(a.callsign, "JA1ABC");
  EXPECT_EQ(a.utc, "12:34Z");
  EXPECT_TRUE(a.newDxcc);
  EXPECT_FALSE(a.newCont);

  ctx->BandMap->AddSpot(HostString("{ID}"), HostString("CW"), HostString("JA1ABC"), HostString("JA"),
                        HostString("AS"), 7460, 58);
  ASSERT_EQ(host.BandMapSpots().size(), 1u);
  EXPECT_EQ(host.BandMapSpots()[0].dxcc, "JA");
  EXPECT_EQ(host.BandMapSpots()[0].distance, 7460);
  EXPECT_EQ(host.BandMapSpots()[0].azimuth, 58);

  zv::HostDataSet* table = ctx->BandMap->GetDataSet();
  EXPECT_TRUE(table->IsActive());
  // DisableControls nests: two calls give a count of 2, and only two EnableControls bring it back
  // to 0.
  table->DisableControls();
  table->DisableControls();
  EXPECT_EQ(host.BandMapTable().DisableCount(), 2);
  table->EnableControls();
  table->EnableControls();
  EXPECT_EQ(host.BandMapTable().DisableCount(), 0);
  // The table is shared, so deactivating it on the host side is what the plug-in's IsActive then
  // sees.
  host.BandMapTable().SetActive(false);
  EXPECT_FALSE(table->IsActive());
  EXPECT_FALSE(ctx->BandMap->IsLocked());
}

TEST_F(HostServices, ContextEntriesSwitchOffAndReferencesAreCounted) {
  Host host;
  // Each false drops one optional entry (panels, alerts, band map), while application and main
  // window remain. A later Context() with no argument restores every entry.
  zv::THostContext* ctx = host.Context({false, false, false});
  EXPECT_EQ(ctx->Panels, nullptr);
  EXPECT_EQ(ctx->Alerts, nullptr);
  EXPECT_EQ(ctx->BandMap, nullptr);
  ASSERT_NE(ctx->Application, nullptr);
  ASSERT_NE(ctx->MainWindow, nullptr);
  ctx = host.Context();
  ASSERT_NE(ctx->BandMap, nullptr);

  {
    zv::HostRef<zv::IHostPanels> panels(ctx->Panels);
    zv::HostRef<zv::IHostApplication> app(ctx->Application);
    // Each HostRef adds a reference when built and drops it at scope end, so the count is two
    // beyond the host's own inside the block and zero after it.
    EXPECT_EQ(host.ExtraReferences(), 2);
  }
  EXPECT_EQ(host.ExtraReferences(), 0);
  ctx->Log->AddRef();
  EXPECT_EQ(host.ExtraReferences(), 1);
  // A manual AddRef brings the log's count to 2, the host's own reference plus this one; the
  // Release below undoes it.
  EXPECT_NE(host.ReferenceCounts().find("IHostLog=2"), std::string::npos);
  ctx->Log->Release();
  EXPECT_EQ(host.Log().Count("IHostPanels.AddRef"), 1u);
  EXPECT_EQ(host.Log().Count("IHostPanels.Release"), 1u);
}

TEST_F(HostServices, CallsRecordTheirThreadAndControlTextsReachTheWindowFromAnyThread) {
  Host host;
  zv::THostContext* ctx = host.Context();
  ctx->Application->GetCurrentLogId();
  EXPECT_TRUE(host.Log().CallsOffThread(host.UiThread()).empty());

  uint32_t worker = 0;
  std::thread([&] {
    worker = GetCurrentThreadId();
    ctx->Application->IsBusy();
    ctx->BandMap->GetAzimuthControl()->SetText(HostString("58"));
  }).join();
  std::vector<CallRecord> off = host.Log().CallsOffThread(host.UiThread());
  // The worker's three calls are logged in order with its thread id; the first and last are
  // checked by name, and the text argument is logged quoted.
  ASSERT_EQ(off.size(), 3u);
  EXPECT_EQ(off[0].method, "IHostApplication.IsBusy");
  EXPECT_EQ(off[0].thread, worker);
  EXPECT_EQ(off[2].method, "Ctl(Azimuth).SetText");
  EXPECT_EQ(off[2].args, "\"58\"");

  // The text set on the worker reaches the window once the user-interface thread pumps.
  HWND azimuth = host.AzimuthCtl()->Window();
  // The window text is polled while the UI thread pumps, for up to 2000 ms, and the host's own
  // record of the text must then agree.
  EXPECT_TRUE(host.PumpUntil(
      [&] {
        wchar_t text[16] = {};
        GetWindowTextW(azimuth, text, 16);
        return std::wstring(text) == L"58";
      },
      2000));
  EXPECT_EQ(host.AzimuthText(), "58");
}

// The block imitates a host string: a reference count and a length stored just before the
// characters, with the reader taking the length from that header.
TEST(HostStringHeader, LengthIsReadFromTheHeaderAndANegativeOneReadsAsEmpty) {
  struct {
    int32_t refCount = -1;
    int32_t length = 3;
    char text[4] = "abc";
  } block;
  EXPECT_EQ(zv::HostStrView(block.text), "abc");
  block.length = -5;  // a corrupt header must not make the reader run off the block
  EXPECT_EQ(zv::HostStrLength(block.text), 0u);
  EXPECT_EQ(zv::HostStrView(block.text), "");
  EXPECT_EQ(zv::HostStrView(nullptr), "");
}

// A plain TEST, so no block balance is checked; the violation list is cleared before and after,
// leaving none for other tests.
TEST(HostStringHeader, TheEmptyStringIsAlwaysNullAndTheHostRejectsAnyOther) {
  hostkit::ClearStringViolations();
  // Every way the plug-in makes an input argument gives null for empty text: a default string,
  // a converted empty text, and an output value in which the other side stored a block of
  // length 0.
  EXPECT_EQ(nullptr, zv::HostString().get());
  EXPECT_EQ(nullptr, zv::HostString(std::string()).get());
  char* raw = zv::HostStrNew("x");
  // Zeroing the header length imitates the other side storing an empty block in an output string.
  zv::HostStrHead(raw)->Length = 0;
  zv::HostString stored;
  *stored.Out() = raw;
  EXPECT_EQ(nullptr, stored.get());
  EXPECT_EQ(nullptr, zv::HostStrArg(stored).get());

  // The host reads null as empty and notes a non-null empty string as a broken contract.
  EXPECT_EQ("", hostkit::HostText(nullptr));
  EXPECT_TRUE(hostkit::StringViolations().empty());
  // The same block handed straight to the host reads as empty text but is logged as one violation,
  // whereas null logged none.
  EXPECT_EQ("", hostkit::HostText(raw));
  EXPECT_EQ(1u, hostkit::StringViolations().size());
  hostkit::ClearStringViolations();
}
