// The spot core's view of the host (RefreshHost) over the host's real interfaces: the context
// record is read afresh at every call, a counted reference is held for the length of each call,
// and texts cross as host strings, written into the same blocks from spot to spot where the host
// kept none of them. A missing service the core needs raises an error, which the
// refresh turns into its failure status. User-interface thread only.
#pragma once

#include "contract/host_api.h"
#include "core/spots/refresh_host.h"

namespace zv {

class HostRefreshAdapter : public RefreshHost {
 public:
  bool HasApplication() override;
  bool HasReference() override;
  bool HasLog() override;
  bool HasBandMap() override;
  bool HasAlerts() override;
  bool IsOwnPanelActive() override;

  bool GetModeAndBand(std::int32_t kHz, std::string& mode, std::string& band) override;
  bool LookupCallsign(std::string_view callsign, CallsignInfo& info) override;
  std::int32_t GetCurrentLogId() override;
  void GetWorkedStatus(std::string_view continent, std::string_view dxcc, std::int32_t logId,
                       bool& continentWorked, bool& dxccWorked) override;
  bool IsBusy() override;

  bool IsBandShown(std::string_view band) override;
  void EndSpotUpdate() override;
  void SetStatusText(std::string_view text) override;
  void RefreshView() override;
  bool IsMainFormActive() override;

  HostTable* GetBandMapTable() override;
  void AddSpot(std::string_view id, std::string_view mode, std::string_view callsign,
               std::string_view dxcc, std::string_view continent, std::int32_t distance,
               std::int32_t azimuth) override;
  bool IsAzimuthLocked() override;
  void SetAzimuthText(std::string_view text) override;

  void NewSpot(const SpotData& spot) override;

 private:
  // The input strings of one host call (Args in host_adapter.cpp): blocks reused from spot to spot.
  class Args;
  static constexpr int kMostStringArgs = 8;  // NewSpot's
  ReusedHostString argBlocks_[kMostStringArgs];
  bool inCall_ = false;

  // The band map's table as the core sees it; points at the host's object of the last call.
  class BandMapTable : public HostTable {
   public:
    void Attach(HostDataSet* table) { table_ = table; }
    bool IsActive() override { return table_->IsActive(); }
    void DisableControls() override { table_->DisableControls(); }
    void EnableControls() override { table_->EnableControls(); }

   private:
    HostDataSet* table_ = nullptr;
  };

  BandMapTable bandMapTable_;
};

}  // namespace zv
