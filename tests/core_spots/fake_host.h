// A host for refresh tests: answers from small tables, records every call in order, and can be
// told to throw from any call.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/spots/refresh_host.h"

namespace zv::testing {

// Stands in for the band-map table. Each call is reported through record before it answers.
// disabled goes up on DisableControls and down on EnableControls, so a refresh that resumes
// everything it suspended leaves it at 0.
class FakeHostTable : public HostTable {
 public:
  bool IsActive() override { record("bandmap.IsActive"); return active; }
  void DisableControls() override { record("bandmap.Disable"); ++disabled; }
  void EnableControls() override { record("bandmap.Enable"); --disabled; }
  bool active = true;
  int disabled = 0;
  // FakeHost's constructor sets this to its Call, so band-map calls join the host's ordered log as
  // "bandmap.*" and throwOn can fail them. If it is left empty, calling it throws
  // std::bad_function_call.
  std::function<void(std::string)> record;
};

class FakeHost : public RefreshHost {
 public:
  FakeHost() { bandMap.record = [this](std::string call) { Call(std::move(call)); }; }
  // The table's record lambda captures this, so a copy would keep logging into the original host.
  FakeHost(const FakeHost&) = delete;

  struct Band {
    std::string mode, band;
  };

  // The presence checks answer from flags without recording, so they never show in calls and
  // throwOn cannot fail them.
  bool HasApplication() override { return hasApplication; }
  bool HasReference() override { return hasReference; }
  bool HasLog() override { return hasLog; }
  bool HasBandMap() override { return hasBandMap; }
  bool HasAlerts() override { return hasAlerts; }
  bool IsOwnPanelActive() override { return ownPanelActive; }

  bool GetModeAndBand(std::int32_t kHz, std::string& mode, std::string& band) override {
    Call("GetModeAndBand " + std::to_string(kHz));
    const auto it = bands.find(kHz);
    // On a miss, the out-parameters keep what the caller passed and false is returned. A hit
    // copies both; for example, 14025 gives "CW" and "14".
    if (it == bands.end()) return false;
    mode = it->second.mode;
    band = it->second.band;
    return true;
  }
  bool LookupCallsign(std::string_view callsign, CallsignInfo& info) override {
    Call("LookupCallsign " + std::string(callsign));
    const auto it = callsigns.find(std::string(callsign));
    if (it == callsigns.end()) return false;
    info = it->second;
    return true;
  }
  // The id is fixed at 7, which is why worked-status calls are logged ending in " 7".
  std::int32_t GetCurrentLogId() override { Call("GetCurrentLogId"); return 7; }
  void GetWorkedStatus(std::string_view continent, std::string_view dxcc, std::int32_t logId,
                       bool& continentWorked, bool& dxccWorked) override {
    Call("GetWorkedStatus " + std::string(continent) + " " + std::string(dxcc) + " " +
         std::to_string(logId));
    // Worked means present in the set: with workedContinents {"EU"}, continent "EU" is worked and
    // "AS" is not.
    continentWorked = workedContinents.count(std::string(continent)) > 0;
    dxccWorked = workedDxcc.count(std::string(dxcc)) > 0;
  }
  bool IsBusy() override { Call("IsBusy"); return busy; }
  bool IsBandShown(std::string_view band) override {
    Call("IsBandShown " + std::string(band));
    return shownBands.count(std::string(band)) > 0;
  }
  void EndSpotUpdate() override { Call("EndSpotUpdate"); }
  void SetStatusText(std::string_view text) override {
    Call("SetStatusText");
    status.assign(text);
  }
  void RefreshView() override { Call("RefreshView"); }
  bool IsMainFormActive() override { Call("IsMainFormActive"); return mainFormActive; }
  HostTable* GetBandMapTable() override { Call("GetBandMapTable"); return &bandMap; }
  void AddSpot(std::string_view id, std::string_view mode, std::string_view callsign,
               std::string_view dxcc, std::string_view continent, std::int32_t distance,
               std::int32_t azimuth) override {
    // All seven values are joined by '|' so a test can compare a whole call, e.g. "AddSpot
    // {GUID-1}|CW|DL1ABC|DL|EU|1500|265".
    Call("AddSpot " + std::string(id) + "|" + std::string(mode) + "|" + std::string(callsign) +
         "|" + std::string(dxcc) + "|" + std::string(continent) + "|" + std::to_string(distance) +
         "|" + std::to_string(azimuth));
  }
  bool IsAzimuthLocked() override { Call("IsAzimuthLocked"); return azimuthLocked; }
  void SetAzimuthText(std::string_view text) override {
    Call("SetAzimuthText " + std::string(text));
  }
  void NewSpot(const SpotData& spot) override { Call("NewSpot " + spot.callsign); }

  // Calls whose text starts with the prefix, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind(prefix, 0) == 0 is a starts-with test, so an empty prefix matches every call.
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  int Count(const std::string& prefix) const {
    // Counting is by prefix, so Count("LookupCallsign") counts lookups of any callsign.
    return static_cast<int>(CallsStartingWith(prefix).size());
  }

  bool hasApplication = true, hasReference = true, hasLog = true, hasBandMap = true,
       hasAlerts = true, ownPanelActive = true, mainFormActive = true, busy = false,
       azimuthLocked = false;
  std::map<std::int32_t, Band> bands;
  std::map<std::string, CallsignInfo> callsigns;
  std::set<std::string> workedContinents, workedDxcc, shownBands;
  std::string status;
  std::vector<std::string> calls;
  FakeHostTable bandMap;
  // A call whose text starts with this throws (after being recorded); counted down per match.
  std::string throwOn;
  int throwAfter = 0;  // matching calls to let through first

  // The call is recorded before any throw, so a failed call still appears in calls. throwAfter is
  // decremented only for matching calls, and the check uses its old value. With throwAfter 1, the
  // first match passes (1 to 0) and the second throws (0 to -1). Later matches pass, since the
  // value never returns to 0.
  void Call(std::string text) {
    calls.push_back(text);
    if (!throwOn.empty() && text.rfind(throwOn, 0) == 0 && throwAfter-- == 0)
      throw std::runtime_error("host failure");
  }
};

}  // namespace zv::testing
