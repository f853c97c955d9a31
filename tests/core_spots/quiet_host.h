// A host that answers at once and records nothing: every service there, every callsign found,
// the band map showing every band. The benchmark uses it as it is; the fuzz target varies some
// answers.
#pragma once

#include <string>
#include <string_view>

#include "core/spots/refresh_host.h"

namespace zv::testing {

class QuietHostTable : public HostTable {
 public:
  bool IsActive() override { return true; }
  void DisableControls() override { ++depth; }
  void EnableControls() override { --depth; }
  int depth = 0;  // suspensions not yet resumed
};

class QuietHost : public RefreshHost {
 public:
  bool HasApplication() override { return true; }
  bool HasReference() override { return true; }
  bool HasLog() override { return true; }
  bool HasBandMap() override { return true; }
  bool HasAlerts() override { return true; }
  bool IsOwnPanelActive() override { return true; }
  bool GetModeAndBand(std::int32_t, std::string& mode, std::string& band) override {
    mode = "CW";
    band = "14";
    return true;
  }
  bool LookupCallsign(std::string_view, CallsignInfo& info) override {
    info.country = "Germany";
    info.dxcc = "DL";
    info.continent = "EU";
    info.distance = "1500";
    info.azimuth = 265.4;
    return true;
  }
  std::int32_t GetCurrentLogId() override { return 1; }
  void GetWorkedStatus(std::string_view, std::string_view, std::int32_t, bool& continentWorked,
                       bool& dxccWorked) override {
    continentWorked = true;
    dxccWorked = false;
  }
  bool IsBusy() override { return false; }
  bool IsBandShown(std::string_view) override { return true; }
  void EndSpotUpdate() override {}
  void SetStatusText(std::string_view) override {}
  void RefreshView() override {}
  bool IsMainFormActive() override { return false; }
  HostTable* GetBandMapTable() override { return &bandMap; }
  void AddSpot(std::string_view, std::string_view, std::string_view, std::string_view,
               std::string_view, std::int32_t, std::int32_t) override {}
  bool IsAzimuthLocked() override { return false; }
  void SetAzimuthText(std::string_view) override {}
  void NewSpot(const SpotData&) override {}

  QuietHostTable bandMap;
};

}  // namespace zv::testing
