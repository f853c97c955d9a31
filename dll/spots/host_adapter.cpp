#include "host_adapter.h"

#include "dll/base/module_state.h"
#include "dll/base/host_services.h"

namespace zv {


namespace {

// The host's strings of a lookup record are released however the call ends.
struct CallsignRecord {
  TCallsignInfo info = {};
  ~CallsignRecord() { info.ClearStrings(); }
};

}  // namespace

// The input strings of one host call, each in a block of the adapter's own that is written over
// for the next call. A call of the adapter made while another is under way further up the stack
// (the host may run the message loop inside its answer, and the operator's move in the grid then
// sets the band map's azimuth text) gets fresh strings instead, leaving the outer call's alone.
class HostRefreshAdapter::Args {
 public:
  explicit Args(HostRefreshAdapter& adapter) : adapter_(adapter), reuse_(!adapter.inCall_) {
    adapter_.inCall_ = true;
  }
  ~Args() {
    if (reuse_) adapter_.inCall_ = false;
  }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;

  HostStrArg operator()(std::string_view text) {
    const int i = next_++;
    if (reuse_) return adapter_.argBlocks_[i].Set(text);
    fresh_[i] = HostString(text);
    return fresh_[i];
  }

 private:
  HostRefreshAdapter& adapter_;
  const bool reuse_;
  int next_ = 0;
  HostString fresh_[kMostStringArgs];
};

bool HostRefreshAdapter::HasApplication() { return HasService(&THostContext::Application); }
bool HostRefreshAdapter::HasReference() { return HasService(&THostContext::Reference); }
bool HostRefreshAdapter::HasLog() { return HasService(&THostContext::Log); }
bool HostRefreshAdapter::HasBandMap() { return HasService(&THostContext::BandMap); }
bool HostRefreshAdapter::HasAlerts() { return HasService(&THostContext::Alerts); }
bool HostRefreshAdapter::IsOwnPanelActive() { return zv::IsOwnPanelActive(); }

bool HostRefreshAdapter::GetModeAndBand(std::int32_t kHz, std::string& mode, std::string& band) {
  HostString hostMode, hostBand;
  const bool found = HostReference()->GetModeAndBand(kHz, hostMode, hostBand);
  mode.assign(hostMode.view());
  band.assign(hostBand.view());
  return found;
}

bool HostRefreshAdapter::LookupCallsign(std::string_view callsign, CallsignInfo& info) {
  CallsignRecord record;
  bool found = false;
  Args arg(*this);
  HostReference()->LookupCallsign(arg(callsign), found, record.info);
  info.country.assign(HostStrView(record.info.Country()));
  info.dxcc.assign(HostStrView(record.info.DXCC()));
  info.continent.assign(HostStrView(record.info.Continent()));
  info.distance.assign(HostStrView(record.info.Distance()));
  info.azimuth = record.info.Azimuth;
  return found;
}

std::int32_t HostRefreshAdapter::GetCurrentLogId() { return HostApplication()->GetCurrentLogId(); }

void HostRefreshAdapter::GetWorkedStatus(std::string_view continent, std::string_view dxcc,
                                         std::int32_t logId, bool& continentWorked, bool& dxccWorked) {
  Args arg(*this);
  HostLog()->GetWorkedStatus(arg(continent), arg(dxcc), logId, continentWorked, dxccWorked);
}

bool HostRefreshAdapter::IsBusy() { return HostApplication()->IsBusy(); }

bool HostRefreshAdapter::IsBandShown(std::string_view band) {
  Args arg(*this);
  return HostPanels()->IsBandShown(arg(band));
}
void HostRefreshAdapter::EndSpotUpdate() { HostPanels()->EndSpotUpdate(); }
void HostRefreshAdapter::SetStatusText(std::string_view text) { HostPanels()->SetStatusText(HostString(text), 0); }
void HostRefreshAdapter::RefreshView() { HostPanels()->RefreshView(); }

// GetActiveWindow answers for the calling thread: the refresh runs on the user-interface thread,
// so the host's main window counts as active when the operator is working in it.
bool HostRefreshAdapter::IsMainFormActive() {
  HostCtl* mainForm = HostPanels()->GetMainForm();
  if (!mainForm) return false;
  HWND active = GetActiveWindow();
  return active && mainForm->GetHandle() == active;
}

HostTable* HostRefreshAdapter::GetBandMapTable() {
  HostDataSet* table = HostBandMap()->GetDataSet();
  if (!table) return nullptr;
  bandMapTable_.Attach(table);
  return &bandMapTable_;
}

void HostRefreshAdapter::AddSpot(std::string_view id, std::string_view mode, std::string_view callsign,
                                 std::string_view dxcc, std::string_view continent, std::int32_t distance,
                                 std::int32_t azimuth) {
  Args arg(*this);
  HostBandMap()->AddSpot(arg(id), arg(mode), arg(callsign), arg(dxcc), arg(continent), distance, azimuth);
}

bool HostRefreshAdapter::IsAzimuthLocked() { return HostBandMap()->IsLocked(); }

void HostRefreshAdapter::SetAzimuthText(std::string_view text) {
  Args arg(*this);
  if (HostCtl* control = HostBandMap()->GetAzimuthControl()) control->SetText(arg(text));
}

void HostRefreshAdapter::NewSpot(const SpotData& spot) {
  Args arg(*this);
  HostAlerts()->NewSpot(arg(spot.frequency), arg(spot.band), arg(spot.id), arg(spot.mode), arg(spot.callsign),
                        arg(spot.country), arg(spot.comment), arg(spot.utc), spot.newDxcc, spot.newCont, 0);
}

}  // namespace zv
