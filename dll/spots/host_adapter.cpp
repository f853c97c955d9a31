#include "spots/host_adapter.h"

#include <stdexcept>

#include "plugin/module_state.h"

namespace zv {

namespace spots = zedeveze::spots;

namespace {

THostContext& Context() {
  THostContext* context = HostContext();
  if (!context) throw std::runtime_error("zedeveze: the plug-in is not started");
  return *context;
}

// The context entry `I` with a reference held for the holder's life; an error when the host
// gave none.
template <class I>
HostRef<I> Service(I* THostContext::*entry, const char* name) {
  I* service = Context().*entry;
  if (!service) throw std::runtime_error(std::string("zedeveze: the host has no ") + name);
  return HostRef<I>(service);
}

HostRef<IHostApplication> Application() { return Service(&THostContext::Application, "application service"); }
HostRef<IHostReference> Reference() { return Service(&THostContext::Reference, "reference service"); }
HostRef<IHostLog> Log() { return Service(&THostContext::Log, "log service"); }
HostRef<IHostPanels> Panels() { return Service(&THostContext::Panels, "panels service"); }
HostRef<IHostAlerts> Alerts() { return Service(&THostContext::Alerts, "alert service"); }
HostRef<IHostBandMap> BandMap() { return Service(&THostContext::BandMap, "band map"); }

template <class I>
bool Present(I* THostContext::*entry) {
  THostContext* context = HostContext();
  return context && context->*entry;
}

// The host's strings of a lookup record are released however the call ends.
struct CallsignRecord {
  TCallsignInfo info = {};
  ~CallsignRecord() { info.ClearStrings(); }
};

}  // namespace

bool HostRefreshAdapter::HasApplication() { return Present(&THostContext::Application); }
bool HostRefreshAdapter::HasReference() { return Present(&THostContext::Reference); }
bool HostRefreshAdapter::HasLog() { return Present(&THostContext::Log); }
bool HostRefreshAdapter::HasBandMap() { return Present(&THostContext::BandMap); }
bool HostRefreshAdapter::HasAlerts() { return Present(&THostContext::Alerts); }
bool HostRefreshAdapter::IsOwnPanelActive() { return zv::IsOwnPanelActive(); }

bool HostRefreshAdapter::GetModeAndBand(std::int32_t kHz, std::string& mode, std::string& band) {
  HostString hostMode, hostBand;
  const bool found = Reference()->GetModeAndBand(kHz, hostMode, hostBand);
  mode.assign(hostMode.view());
  band.assign(hostBand.view());
  return found;
}

bool HostRefreshAdapter::LookupCallsign(std::string_view callsign, spots::CallsignInfo& info) {
  CallsignRecord record;
  bool found = false;
  Reference()->LookupCallsign(HostString(callsign), found, record.info);
  info.country.assign(HostStrView(record.info.Country()));
  info.dxcc.assign(HostStrView(record.info.DXCC()));
  info.continent.assign(HostStrView(record.info.Continent()));
  info.distance.assign(HostStrView(record.info.Distance()));
  info.azimuth = record.info.Azimuth;
  return found;
}

std::int32_t HostRefreshAdapter::GetCurrentLogId() { return Application()->GetCurrentLogId(); }

void HostRefreshAdapter::GetWorkedStatus(std::string_view continent, std::string_view dxcc,
                                         std::int32_t logId, bool& continentWorked, bool& dxccWorked) {
  Log()->GetWorkedStatus(HostString(continent), HostString(dxcc), logId, continentWorked, dxccWorked);
}

bool HostRefreshAdapter::IsBusy() { return Application()->IsBusy(); }

bool HostRefreshAdapter::IsBandShown(std::string_view band) { return Panels()->IsBandShown(HostString(band)); }
void HostRefreshAdapter::EndSpotUpdate() { Panels()->EndSpotUpdate(); }
void HostRefreshAdapter::SetStatusText(std::string_view text) { Panels()->SetStatusText(HostString(text), 0); }
void HostRefreshAdapter::RefreshView() { Panels()->RefreshView(); }

// GetActiveWindow answers for the calling thread: the refresh runs on the user-interface thread,
// so the host's main window counts as active when the operator is working in it.
bool HostRefreshAdapter::IsMainFormActive() {
  HostCtl* mainForm = Panels()->GetMainForm();
  if (!mainForm) return false;
  HWND active = GetActiveWindow();
  return active && mainForm->GetHandle() == active;
}

spots::HostTable* HostRefreshAdapter::GetBandMapTable() {
  HostDataSet* table = BandMap()->GetDataSet();
  if (!table) return nullptr;
  bandMapTable_.Attach(table);
  return &bandMapTable_;
}

void HostRefreshAdapter::AddSpot(std::string_view id, std::string_view mode, std::string_view callsign,
                                 std::string_view dxcc, std::string_view continent, std::int32_t distance,
                                 std::int32_t azimuth) {
  BandMap()->AddSpot(HostString(id), HostString(mode), HostString(callsign), HostString(dxcc),
                     HostString(continent), distance, azimuth);
}

bool HostRefreshAdapter::IsAzimuthLocked() { return BandMap()->IsLocked(); }

void HostRefreshAdapter::SetAzimuthText(std::string_view text) {
  if (HostCtl* control = BandMap()->GetAzimuthControl()) control->SetText(HostString(text));
}

void HostRefreshAdapter::NewSpot(const spots::SpotData& spot) {
  Alerts()->NewSpot(HostString(spot.frequency), HostString(spot.band), HostString(spot.id),
                    HostString(spot.mode), HostString(spot.callsign), HostString(spot.country),
                    HostString(spot.comment), HostString(spot.utc), spot.newDxcc, spot.newCont, 0);
}

}  // namespace zv
