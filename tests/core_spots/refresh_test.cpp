// A refresh against the fake host: the rebuild, the enrichment of each row, how it ends, and the
// host-view refresh and after-scroll hook.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_host.h"
#include "separators_param.h"
#include "spot_page_builder.h"
#include "core/spots/spot_refresh.h"
#include "core/spots/texts.h"
#include "core/trace/trace.h"

namespace zv {
namespace {

using testing::FakeHost;
using testing::Page;
using testing::PageSpot;
using testing::PageWithLines;
using testing::SpotLine;

// The spotter's "-@" is dropped in the Spotter field (RA3XYZ below), and the time 1234Z becomes
// 12, the separator, 34 in the table.
const PageSpot kDl{"RA3XYZ-@", "14025.0", "DL1ABC", "CQ up 5", "1234Z"};
const PageSpot kJa{"K1ABC", "7003.5", "JA1XYZ", "tnx", "0815Z"};
const PageSpot kVk{"G4ABC", "3512.3", "VK2QQ", "weak", "2359Z"};
const PageSpot kUnknown{"F5XX", "1810.0", "XX9ZZZ", "", "0000Z"};

class RefreshTest : public testing::WithSeparators {
 protected:
  // Members initialize in declaration order, and refresher is declared last, so host and table
  // exist before it takes them. The id hook numbers spots {GUID-1}, {GUID-2} and so on across
  // refreshes until a test resets ids. The grid hook throws only when throwOn equals
  // "gridRowCount" exactly, and it ignores throwAfter.
  RefreshTest()
      : table(seps()),
        refresher(table, host,
                  RefreshHooks{[this](std::string& id) { id = "{GUID-" + std::to_string(++ids) + "}"; },
                               [this](const SpotData& s) {
                                 // The handover is written to host.calls directly rather than
                                 // through Call, so it shows in the ordered log but throwOn never
                                 // fails it.
                                 host.calls.push_back("handover " + s.callsign);
                                 handedOver.push_back(s);
                               },
                               [this] {
                                 host.calls.push_back("gridRowCount");
                                 if (host.throwOn == "gridRowCount") throw std::runtime_error("");
                               }}) {
    host.bands[14025] = {"CW", "14"};
    host.bands[7003] = {"CW", "7"};
    // The 3.5 band goes through Decimal, and shownBands uses the same text, so IsBandShown finds
    // it whatever text Decimal gives.
    host.bands[3512] = {"CW", Decimal("3.5")};
    // Azimuths 265.4, 2.5 and 3.5 show the rounding to 265, 2 and 4, with halves going to the even
    // neighbour.
    host.callsigns["DL1ABC"] = {"Germany", "DL", "EU", "1500", 265.4};
    host.callsigns["JA1XYZ"] = {"Japan", "JA", "AS", "8500", 2.5};
    host.callsigns["VK2QQ"] = {"Australia", "VK", "OC", "15000", 3.5};
    // DL1ABC (EU, DL) is worked on both, JA1XYZ (AS, JA) on neither, and VK2QQ (OC, VK) on DXCC
    // only. The New fields are the negation of these.
    host.workedContinents = {"EU"};
    host.workedDxcc = {"DL", "VK"};
    // Band 7 is left out, so JA1XYZ's IsBandShown answers false.
    host.shownBands = {"14", Decimal("3.5")};
    table.CreateTable();
  }

  std::vector<std::string> Callsigns() {
    std::vector<std::string> out;
    // Filtering is switched off to count rows a filter hides, and it is left on afterwards
    // whatever it was before. Moving the row runs the after-scroll hook, so this makes host calls;
    // use it after checking the call log.
    table.SetFiltered(false);
    table.First();
    for (int i = 0; i < table.RecordCount(); ++i, table.Next())
      out.push_back(table.Text(Field::Callsign));
    table.SetFiltered(true);
    return out;
  }

  // A page's refresh with the call log started afresh.
  void Run(const std::string& page) {
    // Cleared so that Count and calls cover this refresh only; the status text is not reset.
    host.calls.clear();
    refresher.Refresh(page);
  }

  bool Failed() const {
    // Both the host's status and the refresher's own copy must agree.
    return host.status == text::kStatusFailed && refresher.StatusText() == text::kStatusFailed;
  }
  bool Online() const {
    return host.status == text::kStatusOnline && refresher.StatusText() == text::kStatusOnline;
  }

  FakeHost host;
  SpotTable table;
  int ids = 0;
  std::vector<SpotData> handedOver;
  SpotRefresher refresher;
};

TEST_P(RefreshTest, RowsAreFilledFromThePageAndTheHost) {
  Run(Page({kDl, kJa, kVk}));
  EXPECT_TRUE(Online());
  EXPECT_EQ(host.Count("EndSpotUpdate"), 1);
  EXPECT_EQ(Callsigns(), (std::vector<std::string>{"DL1ABC", "JA1XYZ", "VK2QQ"}));
  table.First();
  const auto field = [&](Field f) { return table.Text(f); };
  EXPECT_EQ(field(Field::Id), "{GUID-1}");
  EXPECT_EQ(field(Field::Key), "1");
  EXPECT_EQ(field(Field::Spotter), "RA3XYZ");
  // The table's time drops the trailing Z, while the spot record below keeps it.
  EXPECT_EQ(field(Field::Utc), std::string("12") + seps().time + "34");
  EXPECT_EQ(field(Field::Band), "14");
  EXPECT_EQ(field(Field::Frequency), "14025.0");
  EXPECT_EQ(field(Field::Mode), "CW");
  EXPECT_EQ(field(Field::Country), "Germany");
  EXPECT_EQ(field(Field::Dxcc), "DL");
  EXPECT_EQ(field(Field::Continent), "EU");
  EXPECT_EQ(field(Field::Distance), "1500");
  EXPECT_EQ(field(Field::Comment), "CQ up 5");
  EXPECT_EQ(field(Field::Azimuth), "265");
  EXPECT_EQ(field(Field::NewDxcc), "False");
  EXPECT_EQ(field(Field::NewCont), "False");
  table.Next();
  EXPECT_EQ(field(Field::NewDxcc), "True");
  EXPECT_EQ(field(Field::NewCont), "True");
  EXPECT_EQ(field(Field::Azimuth), "2");  // 2.5 to the even neighbour
  table.Next();
  EXPECT_EQ(field(Field::Band), Decimal("3.5"));
  EXPECT_EQ(field(Field::Azimuth), "4");  // 3.5

  // The latest-spot record keeps the whole time text.
  const SpotData& last = refresher.Spot();
  EXPECT_EQ(last.callsign, "VK2QQ");
  EXPECT_EQ(last.utc, std::string("23") + seps().time + "59Z");
  EXPECT_EQ(last.band, Decimal("3.5"));
  EXPECT_EQ(last.id, "{GUID-3}");
  EXPECT_FALSE(last.newDxcc);
  EXPECT_TRUE(last.newCont);
  // The handover hook runs once per spot, in page order.
  ASSERT_EQ(handedOver.size(), 3u);
  EXPECT_EQ(handedOver[1].country, "Japan");
  EXPECT_EQ(handedOver[1].mode, "CW");
  EXPECT_EQ(handedOver[1].frequency, "7003.5");
  EXPECT_EQ(handedOver[1].comment, "tnx");
}

TEST_P(RefreshTest, EnrichmentCallsInOrder) {
  host.hasBandMap = true;
  Run(Page({kDl}));
  std::vector<std::string> enrichment;
  // Calls made by the after-scroll hook and the view refresh are dropped, leaving the refresh's
  // own sequence. The band map is suspended before the first row. Each row makes its lookups, then
  // the handover, then the band-map calls. At the end come the status, the band-map resume and,
  // last, the grid update.
  for (const std::string& c : host.calls)
    if (c.rfind("IsMainFormActive", 0) != 0 && c.rfind("IsAzimuthLocked", 0) != 0 &&
        c.rfind("SetAzimuthText", 0) != 0 && c.rfind("IsBusy", 0) != 0 &&
        c.rfind("RefreshView", 0) != 0)
      enrichment.push_back(c);
  EXPECT_EQ(enrichment, (std::vector<std::string>{
                            "GetBandMapTable", "bandmap.IsActive", "bandmap.Disable",
                            "GetModeAndBand 14025", "LookupCallsign DL1ABC", "GetCurrentLogId",
                            "GetWorkedStatus EU DL 7", "handover DL1ABC", "IsBandShown 14",
                            "AddSpot {GUID-1}|CW|DL1ABC|DL|EU|1500|265", "EndSpotUpdate",
                            "SetStatusText", "GetBandMapTable", "bandmap.IsActive",
                            "bandmap.Enable", "gridRowCount"}));
  // One Disable is matched by one Enable.
  EXPECT_EQ(host.bandMap.disabled, 0);
}

TEST_P(RefreshTest, NoLinesEmptiesTheTableAndEndsOnline) {
  Run(Page({kDl, kJa}));
  Run(Page({}));
  EXPECT_TRUE(Online());
  // An empty block still runs the end of the refresh once.
  EXPECT_EQ(host.Count("EndSpotUpdate"), 1);
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_FALSE(table.IsDisplaySuspended());
}

TEST_P(RefreshTest, FailureAtTheThirdLineKeepsTwoRows) {
  // "no marker here" lacks the markers a spot line needs, so the third line fails after two rows
  // are stored and the fourth is never read. The finishing steps still run once.
  const std::string page = testing::PageWithLines(
      {testing::SpotLine(kDl), testing::SpotLine(kJa), "no marker here", testing::SpotLine(kVk)});
  Run(page);
  EXPECT_TRUE(Failed());
  EXPECT_EQ(host.Count("EndSpotUpdate"), 0);
  EXPECT_EQ(Callsigns(), (std::vector<std::string>{"DL1ABC", "JA1XYZ"}));
  EXPECT_EQ(host.Count("LookupCallsign VK2QQ"), 0);
  EXPECT_EQ(host.Count("gridRowCount"), 1);
  EXPECT_EQ(host.bandMap.disabled, 0);
  EXPECT_FALSE(table.IsDisplaySuspended());
  // The spot record holds the last spot completed before the failure.
  EXPECT_EQ(refresher.Spot().callsign, "JA1XYZ");
}

TEST_P(RefreshTest, CallsignNotFoundLeavesItsFieldsEmpty) {
  Run(Page({kUnknown}));
  EXPECT_TRUE(Online());
  table.First();
  // Unfound callsigns leave these fields null rather than empty text, and no worked status is
  // asked without a continent or DXCC. The spot record marks both New flags true.
  for (Field f : {Field::Country, Field::Dxcc, Field::Continent, Field::Distance, Field::Azimuth,
                  Field::NewDxcc, Field::NewCont})
    EXPECT_TRUE(table.IsNull(f)) << Info(f).name;
  EXPECT_EQ(host.Count("GetCurrentLogId"), 0);
  EXPECT_EQ(host.Count("GetWorkedStatus"), 0);
  EXPECT_EQ(refresher.Spot().country, "");
  EXPECT_TRUE(refresher.Spot().newDxcc);
  EXPECT_TRUE(refresher.Spot().newCont);
}

TEST_P(RefreshTest, BandLookupFalseLeavesModeAndBandEmpty) {
  host.bands.clear();
  // Adding "" makes IsBandShown true for the empty band, which is asked as "IsBandShown " below.
  host.shownBands.insert("");
  Run(Page({kDl}));
  EXPECT_TRUE(Online());
  table.First();
  EXPECT_TRUE(table.IsNull(Field::Mode));
  EXPECT_TRUE(table.IsNull(Field::Band));
  EXPECT_EQ(refresher.Spot().mode, "");
  EXPECT_EQ(refresher.Spot().band, "");
  EXPECT_EQ(host.CallsStartingWith("IsBandShown"), std::vector<std::string>{"IsBandShown "});
  EXPECT_EQ(host.CallsStartingWith("AddSpot"),
            std::vector<std::string>{"AddSpot {GUID-1}||DL1ABC|DL|EU|1500|265"});
}

// Each case spoils a value that only the second spot (JA1XYZ, 7003 kHz) uses. The first row
// completes, the second is stored partly filled and never handed over, and the third line is not
// read.
TEST_P(RefreshTest, ConversionErrorsFailAtThatRow) {
  struct Case {
    const char* name;
    std::function<void(FakeHost&)> spoil;
  } cases[] = {
      {"band text not a number", [](FakeHost& h) { h.bands[7003].band = "7 MHz"; }},
      {"distance not whole", [](FakeHost& h) { h.callsigns["JA1XYZ"].distance = "85.5"; }},
      {"azimuth not a number",
       [](FakeHost& h) { h.callsigns["JA1XYZ"].azimuth = std::numeric_limits<double>::quiet_NaN(); }},
      {"azimuth out of range", [](FakeHost& h) { h.callsigns["JA1XYZ"].azimuth = 1e12; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies are taken before the spoil and put back after the checks, so each case starts from
    // the fixture's tables.
    const auto bands = host.bands;
    const auto callsigns = host.callsigns;
    c.spoil(host);
    handedOver.clear();
    Run(Page({kDl, kJa, kVk}));
    EXPECT_TRUE(Failed());
    // The second row is stored as far as it was filled; the third line is not read.
    EXPECT_EQ(Callsigns(), (std::vector<std::string>{"DL1ABC", "JA1XYZ"}));
    EXPECT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(host.Count("EndSpotUpdate"), 0);
    host.bands = bands;
    host.callsigns = callsigns;
  }
}

// With throwAfter 0, the first matching call throws. A failing band-map suspension comes before
// any row, so EndSpotUpdate never runs. In every case the view refresh, band-map resume and grid
// update each still run once, and the failure status is the last call.
TEST_P(RefreshTest, EveryFinishingStepRunsWhenOneFails) {
  struct Case {
    const char* name;
    std::string throwOn;
    bool endRan;
  } cases[] = {
      {"host view refresh fails", "RefreshView", true},
      {"band-map resume fails", "bandmap.Enable", true},
      {"grid update fails", "gridRowCount", true},
      {"end of refresh fails", "EndSpotUpdate", true},
      {"band-map suspension fails", "bandmap.Disable", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "gridRowCount" is matched by the fixture's grid hook, not by Call.
    host.throwOn = c.throwOn;
    host.throwAfter = 0;
    Run(Page({kDl}));
    host.throwOn.clear();
    EXPECT_TRUE(Failed());
    EXPECT_EQ(host.Count("EndSpotUpdate"), c.endRan ? 1 : 0);
    EXPECT_FALSE(table.IsDisplaySuspended());
    EXPECT_EQ(host.Count("RefreshView"), 1);
    EXPECT_EQ(host.Count("bandmap.Enable"), 1);
    EXPECT_EQ(host.Count("gridRowCount"), 1);
    // The failure status comes after every finishing step.
    EXPECT_EQ(host.calls.back(), "SetStatusText");
  }
}

// Failures before the rebuild make no host call except the status, and they leave the earlier rows
// in place.
TEST_P(RefreshTest, FailuresBeforeTheRebuildLeaveTheTableUntouched) {
  Run(Page({kDl, kJa}));
  struct Case {
    const char* name;
    std::string page;
    bool requestFailed;
  } cases[] = {
      {"request failed", "", true},
      {"no pre", "<html><br>a\n<br></html>", false},
      {"page over 8 MiB", Page({kVk}) + std::string(kMaxPageBytes, ' '), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.calls.clear();
    if (c.requestFailed)
      refresher.RequestFailed();
    else
      refresher.Refresh(c.page);
    EXPECT_TRUE(Failed());
    EXPECT_EQ(host.calls, std::vector<std::string>{"SetStatusText"});
    EXPECT_EQ(Callsigns(), (std::vector<std::string>{"DL1ABC", "JA1XYZ"}));
  }
  // A page of exactly kMaxPageBytes is still read, so the limit rejects only longer pages.
  Run(Page({kVk}) + std::string(kMaxPageBytes - Page({kVk}).size(), ' '));  // exactly 8 MiB
  EXPECT_TRUE(Online());
}

TEST_P(RefreshTest, CrLfAndBlankLinesGiveTheSameRowsAsLf) {
  // Blank and whitespace-only lines between spot lines add no rows.
  Run(testing::PageWithLines({testing::SpotLine(kDl), "", " \t", testing::SpotLine(kJa)}));
  EXPECT_TRUE(Online());
  EXPECT_EQ(Callsigns(), (std::vector<std::string>{"DL1ABC", "JA1XYZ"}));
  // CR LF line ends give the same rows and the same time texts as LF.
  Run(Page({kDl, kJa, kVk}, "\r\n"));
  EXPECT_TRUE(Online());
  EXPECT_EQ(Callsigns(), (std::vector<std::string>{"DL1ABC", "JA1XYZ", "VK2QQ"}));
  table.First();
  EXPECT_EQ(table.Text(Field::Utc), std::string("12") + seps().time + "34");
  EXPECT_EQ(refresher.Spot().utc, std::string("23") + seps().time + "59Z");
}

TEST_P(RefreshTest, RebuildDeletesRowsAFilterHides) {
  Run(Page({kDl, kJa, kVk}));
  // The filter hides JA1XYZ, so RecordCount reports 2, yet the rebuild removes all three rows, the
  // hidden one included.
  table.SetFilter([](const SpotTable& asking) { return asking.Text(Field::Callsign) != "JA1XYZ"; });
  EXPECT_EQ(table.RecordCount(), 2);
  Run(Page({kUnknown}));
  EXPECT_TRUE(Online());
  table.SetFilter(nullptr);
  EXPECT_EQ(Callsigns(), std::vector<std::string>{"XX9ZZZ"});
}

TEST_P(RefreshTest, InactiveTableFailsAndReleasesEverything) {
  // Closing the table makes the refresh fail. The filtered flag set before it survives, and
  // display and band-map suspension are released with the grid hook still run.
  table.CloseTable();
  table.SetFiltered(true);
  Run(Page({kDl}));
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(table.IsFiltered());
  EXPECT_FALSE(table.IsDisplaySuspended());
  EXPECT_EQ(host.bandMap.disabled, 0);
  EXPECT_EQ(host.Count("gridRowCount"), 1);
}

TEST_P(RefreshTest, MissingServices) {
  struct Case {
    const char* name;
    // This is a pointer to one of FakeHost's bool members; host.*c.flag switches that flag off for
    // the case and back on at its end.
    bool FakeHost::*flag;
    bool fails;
  } cases[] = {
      {"no reference service", &FakeHost::hasReference, true},
      {"no log service", &FakeHost::hasLog, true},
      {"no application service", &FakeHost::hasApplication, true},
      {"no band map", &FakeHost::hasBandMap, false},
      {"no alert service", &FakeHost::hasAlerts, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.*c.flag = false;
    handedOver.clear();
    Run(Page({kDl}));
    // Reference, log and application services are required; without the band map or alerts, the
    // refresh still ends online.
    EXPECT_EQ(Failed(), c.fails);
    EXPECT_EQ(Online(), !c.fails);
    if (c.flag == &FakeHost::hasBandMap) {
      EXPECT_EQ(host.Count("GetBandMapTable"), 0);
      EXPECT_EQ(host.Count("AddSpot"), 0);
      EXPECT_EQ(host.Count("IsAzimuthLocked"), 0);
    }
    if (c.flag == &FakeHost::hasAlerts) {
      EXPECT_EQ(handedOver.size(), 1u);  // still handed over
    }
    host.*c.flag = true;
  }
}

TEST_P(RefreshTest, OtherPanelActiveKeepsSpotsFromTheBandMap) {
  // With another panel active, spots are stored and handed over, but the band map is never asked
  // for.
  host.ownPanelActive = false;
  Run(Page({kDl, kVk}));
  EXPECT_TRUE(Online());
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(host.Count("AddSpot"), 0);
  EXPECT_EQ(host.Count("GetBandMapTable"), 0);
  EXPECT_EQ(handedOver.size(), 2u);
  // The new-spot handling gives nothing to the alert service then.
  HandSpotToAlerts(host, refresher.Spot());
  EXPECT_EQ(host.Count("NewSpot"), 0);
  // Of the three hand-overs, only the next one, with the panel active and alerts present, reaches
  // NewSpot.
  host.ownPanelActive = true;
  HandSpotToAlerts(host, refresher.Spot());
  host.hasAlerts = false;
  HandSpotToAlerts(host, refresher.Spot());
  EXPECT_EQ(host.CallsStartingWith("NewSpot"), std::vector<std::string>{"NewSpot VK2QQ"});
}

// The view is refreshed only when the main form is active, the table's display is not suspended
// and the host is not busy. Each later case breaks one condition.
TEST_P(RefreshTest, HostViewRefreshConditions) {
  struct Case {
    bool mainFormActive, suspended, busy, refreshed;
  } cases[] = {
      {true, false, false, true},
      {false, false, false, false},
      {true, true, false, false},
      {true, false, true, false},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    host.mainFormActive = c.mainFormActive;
    host.busy = c.busy;
    // Suspend and resume bracket the call so the next case starts unsuspended.
    if (c.suspended) table.SuspendDisplay();
    refresher.RefreshHostView();
    if (c.suspended) table.ResumeDisplay();
    EXPECT_EQ(host.Count("RefreshView"), c.refreshed ? 1 : 0)
        << c.mainFormActive << c.suspended << c.busy;
  }
}

TEST_P(RefreshTest, ARebuildDoesNotAskForTheActiveWindowPerRow) {
  Run(Page({kDl, kJa, kVk}));
  // Only the finishing step asks, once the table's display is resumed.
  EXPECT_EQ(host.Count("IsMainFormActive"), 1);
  host.calls.clear();
  table.First();
  table.Next();
  // After the rebuild, each row move asks once, so First and Next give two.
  EXPECT_EQ(host.Count("IsMainFormActive"), 2);
}

TEST_P(RefreshTest, AfterScrollSetsTheAzimuthUnlessLocked) {
  Run(Page({kDl, kUnknown}));
  host.calls.clear();
  // First lands on DL1ABC and sets "265"; Next lands on XX9ZZZ, whose null azimuth gives empty
  // text.
  table.First();
  table.Next();
  // With the azimuth locked, the next two moves set no azimuth text.
  host.azimuthLocked = true;
  table.First();
  host.hasBandMap = false;
  table.Next();
  EXPECT_EQ(host.CallsStartingWith("SetAzimuthText"),
            (std::vector<std::string>{"SetAzimuthText 265", "SetAzimuthText "}));
  EXPECT_EQ(host.Count("RefreshView"), 4);  // the main window is active and nothing suspended
}

TEST_P(RefreshTest, DuringTheRebuildTheHookSetsTheAzimuthButRefreshesNothing) {
  Run(Page({kDl}));
  // Append and the filter switches run the hook; the display is suspended until the end.
  EXPECT_GE(host.Count("SetAzimuthText"), 2);
  EXPECT_EQ(host.Count("RefreshView"), 1);  // only the finishing step's
}

// Collects what the trace sink receives. The sink is set only around the run and reset to nullptr
// afterwards, so other tests do not add to it.
std::vector<std::string> g_traced;
void KeepTrace(std::string_view where, std::string_view cause) noexcept {
  g_traced.push_back(std::string(where) + ": " + std::string(cause));
}

// A hostile page of many minimal lines: the first 10,000 become spots, the rest are left out and
// traced, and the refresh ends as usual.
TEST_P(RefreshTest, APageOfMoreThan10000SpotLinesGivesTheFirst10000) {
  std::vector<std::string> lines(10000, ">a<>");  // the smallest spot line
  lines.push_back(SpotLine(kDl));
  // The DL1ABC line is the 10,001st, so it and the 20 lines after it are left out, yet one trace
  // covers them all.
  lines.insert(lines.end(), 20, ">b<>");
  g_traced.clear();
  SetTraceSink(&KeepTrace);
  Run(PageWithLines(lines));
  SetTraceSink(nullptr);
  EXPECT_TRUE(Online());
  EXPECT_EQ(table.RecordCount(), 10000);
  EXPECT_EQ(host.Count("LookupCallsign"), 10000);
  EXPECT_EQ(host.Count("LookupCallsign DL1ABC"), 0) << "a line after the first 10,000";
  ASSERT_EQ(g_traced.size(), 1u);
  EXPECT_NE(g_traced[0].find("refresh: spots page: more than 10000 spot lines"), std::string::npos) << g_traced[0];
}

ZEDEVEZE_BOTH_SEPARATORS(RefreshTest);

// --- a refresh in steps --------------------------------------------------------------------------

class SteppedRefreshTest : public RefreshTest {
 protected:
  // The shown rows' callsigns, read without moving the current row (no hook, no host call).
  std::vector<std::string> ShownCallsigns() const {
    std::vector<std::string> out;
    // ReadRowAt reads row i without changing the current row, so no hook runs and the call log is
    // unchanged.
    for (int i = 0; i < table.RecordCount(); ++i)
      table.ReadRowAt(i, [&] { out.push_back(std::string(table.StoredText(Field::Callsign))); });
    return out;
  }
  // A refresh of `page` one unit per step, `between` run after each step that leaves it running.
  int RunInSteps(const std::string& page, const std::function<void()>& between = nullptr) {
    host.calls.clear();
    int steps = 0;
    // If Begin returns false, the run counts as no steps. Step's predicate always answers true.
    // Step returns true on the step that finishes, and that step is counted. between runs only
    // after steps that leave the refresh running.
    if (!refresher.Begin(page)) return 0;
    for (;;) {
      ++steps;
      if (refresher.Step([] { return true; })) return steps;
      if (between) between();
    }
  }
};

TEST_P(SteppedRefreshTest, StepsMakeTheCallsOfOneBlockWhileTheShownTableKeepsTheOldRows) {
  const std::string before = Page({kDl, kJa, kVk}), after = Page({kVk, kUnknown, kDl, kJa});
  // ids is reset before each run so the stepped refresh numbers spots as the whole one did, and
  // the two call logs can match.
  ids = 0;
  Run(before);
  ids = 0;
  Run(after);
  const std::vector<std::string> whole = host.calls;
  ids = 0;
  Run(before);
  ids = 0;
  std::vector<std::vector<std::string>> seen;
  // between runs after each of the seven unfinished steps, and every time the shown table still
  // has the old three rows.
  const int steps = RunInSteps(after, [&] { seen.push_back(ShownCallsigns()); });
  EXPECT_EQ(whole, host.calls);
  EXPECT_EQ(steps, 3 + 4 + 1) << "three rows deleted, four spots added, the end";
  ASSERT_EQ(seen.size(), 7u);
  for (const auto& rows : seen) EXPECT_EQ(rows, (std::vector<std::string>{"DL1ABC", "JA1XYZ", "VK2QQ"}));
  EXPECT_EQ(ShownCallsigns(), (std::vector<std::string>{"VK2QQ", "XX9ZZZ", "DL1ABC", "JA1XYZ"}));
  EXPECT_EQ(table.CurrentIndex(), 3) << "the last row current";
  EXPECT_TRUE(Online());
}

// What the operator or the host does between two steps: a sort field chosen, the host's filter
// set, the display suspended. The new rows follow the shown table's state at the end.
TEST_P(SteppedRefreshTest, ChangesOfTheShownTableBetweenStepsApplyToTheNewRows) {
  Run(Page({kDl}));
  // The mutable done flag makes the changes happen once, after the first step. The sort by
  // callsign orders the kept rows DL1ABC then VK2QQ, and JA1XYZ is hidden.
  RunInSteps(Page({kVk, kJa, kDl}), [&, done = false]() mutable {
    if (done) return;
    done = true;
    table.SuspendDisplay();
    table.SetSortField(Info(Field::Callsign).name);
    table.SetFilter([](const SpotTable& asking) { return asking.Text(Field::Callsign) != "JA1XYZ"; });
  });
  EXPECT_EQ(ShownCallsigns(), (std::vector<std::string>{"DL1ABC", "VK2QQ"}));
  EXPECT_EQ(host.Count("RefreshView"), 0) << "the host's suspension holds";
  EXPECT_EQ(host.bandMap.disabled, 0);
  table.ResumeDisplay();
  table.SetFilter(nullptr);
  EXPECT_EQ(ShownCallsigns(), (std::vector<std::string>{"DL1ABC", "JA1XYZ", "VK2QQ"}));
}

TEST_P(SteppedRefreshTest, CutEndsThroughTheFinishingStepsWithoutAStatus) {
  Run(Page({kDl, kJa}));
  host.status = "untouched";
  host.calls.clear();
  const std::string page = Page({kVk, kUnknown, kDl});
  ASSERT_TRUE(refresher.Begin(page));
  // The refresh is cut after three of the page's steps. The finishing steps run (band-map resume,
  // grid update), but not EndSpotUpdate or a status, and the one row added so far stays.
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(refresher.Step([] { return true; }));  // two deleted, one added
  refresher.Cut();
  EXPECT_FALSE(refresher.Running());
  EXPECT_EQ(host.status, "untouched");
  EXPECT_EQ(host.Count("EndSpotUpdate"), 0);
  EXPECT_EQ(host.Count("bandmap.Enable"), 1);
  EXPECT_EQ(host.bandMap.disabled, 0);
  EXPECT_EQ(host.Count("gridRowCount"), 1);
  EXPECT_EQ(ShownCallsigns(), std::vector<std::string>{"VK2QQ"}) << "the rows stored so far";
  EXPECT_TRUE(refresher.Step([] { return true; })) << "nothing left to do";
}

TEST_P(SteppedRefreshTest, TheTableClosedBetweenStepsFailsTheRefresh) {
  Run(Page({kDl, kJa}));
  RunInSteps(Page({kVk}), [&] {
    // The table is closed at the first chance; the refresh then fails and leaves it closed and
    // empty until CreateTable.
    if (table.IsActive()) table.CloseTable();
  });
  EXPECT_TRUE(Failed());
  EXPECT_FALSE(table.IsActive());
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(host.bandMap.disabled, 0);
  table.CreateTable();
  Run(Page({kJa}));
  EXPECT_TRUE(Online());
  EXPECT_EQ(ShownCallsigns(), std::vector<std::string>{"JA1XYZ"});
}

// A clear of the table between two steps wins over the refresh under way: its rows are dropped.
TEST_P(SteppedRefreshTest, AClearBetweenStepsLeavesTheTableEmpty) {
  Run(Page({kDl, kJa}));
  RunInSteps(Page({kVk, kDl}), [&, done = false]() mutable {
    // RecreateTable runs once, after the first step, and the refresh still ends online with no
    // rows.
    if (!done) table.RecreateTable("");
    done = true;
  });
  EXPECT_TRUE(Online());
  EXPECT_TRUE(table.IsActive());
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(host.bandMap.disabled, 0);
  Run(Page({kJa}));
  EXPECT_EQ(ShownCallsigns(), std::vector<std::string>{"JA1XYZ"});
}

// The operator's row: the same spot (time, spotter, frequency, callsign) current again after a
// refresh while it is listed, as the host sees it through the after-scroll hook; a spot no longer
// listed is forgotten and the last row is current, as with no choice at all.
TEST_P(SteppedRefreshTest, TheChosenSpotStaysCurrentWhileItIsListed) {
  const PageSpot jaElsewhere{"K1ABC", "7003.6", "JA1XYZ", "tnx", "0815Z"};  // another frequency
  struct Case {
    const char* name;
    std::vector<PageSpot> page;
    int current;  // expected current row
    bool kept;
  };
  const std::vector<Case> cases = {
      {"listed elsewhere", {kVk, kUnknown, kJa, kDl}, 2, true},
      {"still listed", {kJa, kDl}, 0, true},
      {"a spot that differs in frequency only", {jaElsewhere, kDl}, 1, false},
      {"forgotten: the last row", {kJa, kDl, kVk}, 2, false},
  };
  Run(Page({kDl, kJa, kVk}));
  // Row 1 is JA1XYZ, and NoteChosenRow remembers it. The cases run in order over the same choice.
  // The frequency-only case loses it, so the last case has nothing chosen and ends on the last
  // row, even though JA1XYZ is listed.
  table.MoveTo(1);
  refresher.NoteChosenRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunInSteps(Page(c.page));
    EXPECT_EQ(table.CurrentIndex(), c.current);
    EXPECT_EQ(refresher.ChosenRow().has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(table.Text(Field::Callsign), "JA1XYZ");
      // JA1XYZ's azimuth 2.5 rounds to 2.
      EXPECT_EQ(host.calls.back(), "SetAzimuthText 2") << "the host moved to it too";
    }
  }
}

// The plug-in's panel left or entered between two steps: the band map's display suspension stays
// balanced, and the spots after the switch follow the panel's new state.
TEST_P(SteppedRefreshTest, APanelSwitchBetweenStepsKeepsTheBandMapBalanced) {
  for (const bool activeAtStart : {true, false}) {
    SCOPED_TRACE(activeAtStart);
    host.ownPanelActive = activeAtStart;
    Run(Page({kDl}));
    RunInSteps(Page({kDl, kJa, kVk}), [&, done = false]() mutable {
      // Switches the panel once, after the first spot's handover.
      if (done || host.Count("handover") == 0) return;
      done = true;  // after the first spot
      host.ownPanelActive = !activeAtStart;
    });
    EXPECT_EQ(host.bandMap.disabled, 0);
    // Disable happens only if the panel was active at the start, even when it becomes active
    // later. IsBandShown is asked only for spots handled while the panel is active: the first
    // alone, or the second and third after the switch.
    EXPECT_EQ(host.Count("bandmap.Disable"), activeAtStart ? 1 : 0);
    EXPECT_EQ(host.Count("IsBandShown"), activeAtStart ? 1 : 2) << "the band map asked while the panel is active";
    EXPECT_EQ(ShownCallsigns().size(), 3u);
  }
}

ZEDEVEZE_BOTH_SEPARATORS(SteppedRefreshTest);

}  // namespace
}  // namespace zv
