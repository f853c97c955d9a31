// The host interfaces: each call is recorded with its arguments and answered from the host's
// settings, its reference data or its windows.
#include "services.h"

#include <cmath>
#include <cstdio>

#include "host.h"
#include "host_text.h"
#include "host/kit/reference/band_plan.h"
#include "host/kit/reference/geo.h"
#include "host/kit/reference/prefixes.h"
#include "host/kit/reference/work_log.h"

namespace hostkit {
namespace {

// Each bool argument and result goes into the call record as the word true or false, which is the
// form the printed call log shows.
const char* YesNo(bool b) { return b ? "true" : "false"; }
std::string Num(long long n) { return std::to_string(n); }

}  // namespace

// --- IUnknown

template <class Impl>
HRESULT __stdcall Counted<Impl>::QueryInterface(const IID*, void** object) {
  // The scope object counts this call's time as time spent in the host's answers, on the calling
  // thread.
  HostCallTime timed;
  // Every interface identifier is refused. The output is set to null first, so a caller that
  // ignores the HRESULT finds no stale pointer, and no reference is taken.
  if (object) *object = nullptr;
  Record("QueryInterface", "", "E_NOINTERFACE");
  return E_NOINTERFACE;
}

template <class Impl>
ULONG __stdcall Counted<Impl>::AddRef() {
  HostCallTime timed;
  // The value returned by the atomic increment is used for both the record and the result, so both
  // show the same count even when another thread changes it in between.
  long refs = ++refs_;
  Record("AddRef", "", Num(refs));
  return static_cast<ULONG>(refs);
}

template <class Impl>
ULONG __stdcall Counted<Impl>::Release() {
  HostCallTime timed;
  long refs = --refs_;  // the host keeps its own reference: the object is never freed here
  // The count is recorded as a signed number, so a Release beyond the host's own reference shows
  // in the log as 0 or below.
  Record("Release", "", Num(refs));
  return static_cast<ULONG>(refs);
}

template <class Impl>
void Counted<Impl>::Record(const char* method, const std::string& args, const std::string& result) {
  // The interface name prefixes the method, as in "IHostPanels.SetStatusText", and the call log is
  // searched and counted by that full name.
  host_.Record(std::string(name_) + "." + method, args, result);
}

template <class Impl>
int32_t Counted<Impl>::Answer(const char* method, int32_t value) {
  // A getter has no arguments, so args stays empty and only the returned number is recorded, in
  // decimal.
  Record(method, "", Num(value));
  return value;
}

template <class Impl>
bool Counted<Impl>::Answer(const char* method, bool value) {
  Record(method, "", YesNo(value));
  return value;
}

template <class Impl>
void Counted<Impl>::Answer(const char* method, char** out, const std::string& value) {
  // The value is recorded before it is stored, so the log holds it even if storing it into the
  // caller's output goes wrong.
  Record(method, "", QuotedText(value));
  zv::HostStrStore(out, value);
}

// --- IHostApplication

void ApplicationService::GetDataPath(char** path) {
  Answer("GetDataPath", path, host_.Settings().dataPath);
}

int32_t ApplicationService::GetFontColor() { return Answer("GetFontColor", host_.Settings().fontColor); }

void ApplicationService::GetFontName(char** name) {
  Answer("GetFontName", name, host_.Settings().fontName);
}

int32_t ApplicationService::GetFontSize() { return Answer("GetFontSize", host_.Settings().fontSize); }

uint8_t ApplicationService::GetFontStyle() {
  // The style goes through the int32_t overload, so it is recorded as a decimal number rather than
  // as true or false, and is then cut back to uint8_t for the caller.
  return static_cast<uint8_t>(Answer("GetFontStyle", int32_t{host_.Settings().fontStyle}));
}

void ApplicationService::GetProxyHost(char** host) {
  Answer("GetProxyHost", host, host_.Settings().proxyHost);
}

int32_t ApplicationService::GetProxyPort() { return Answer("GetProxyPort", host_.Settings().proxyPort); }

void ApplicationService::GetProxyLogin(char** login) {
  // Scramble is applied before Answer, so the log shows the same text the plug-in receives, not
  // the plain setting.
  Answer("GetProxyLogin", login, Scramble(host_.Settings().proxyLogin));
}

void ApplicationService::GetProxyPassword(char** password) {
  Answer("GetProxyPassword", password, Scramble(host_.Settings().proxyPassword));
}

bool ApplicationService::GetProxyEnabled() { return Answer("GetProxyEnabled", host_.Settings().proxyEnabled); }

bool ApplicationService::GetProxyBasicAuthentication() {
  return Answer("GetProxyBasicAuthentication", host_.Settings().proxyBasicAuthentication);
}

void ApplicationService::GetOperatorCallsign(char** callsign) {
  Answer("GetOperatorCallsign", callsign, host_.Settings().operatorCallsign);
}

int32_t ApplicationService::GetCurrentLogId() { return Answer("GetCurrentLogId", host_.Settings().currentLogId); }

bool ApplicationService::IsBusy() { return Answer("IsBusy", host_.Settings().busy); }

// --- IHostReference

bool ReferenceService::GetModeAndBand(int32_t kHz, char** mode, char** band) {
  BandAndMode found;
  // The lookup is given the host's decimal separator, so the band and mode come out in the host's
  // own number format.
  bool ok = FindBandAndMode(kHz, host_.DecimalSeparator(), found);
  Record("GetModeAndBand", Num(kHz), ok ? QuotedText(found.mode) + ", " + QuotedText(found.band) + ", true" : "false");
  // Both outputs are written on every call, with empty strings when nothing is found.
  zv::HostStrStore(mode, ok ? found.mode : std::string());
  zv::HostStrStore(band, ok ? found.band : std::string());
  return ok;
}

void ReferenceService::LookupCallsign(char* callsign, bool& found, int32_t zero, zv::TCallsignInfo* info) {
  // Busy time stands in for the cost of a real host lookup, and the timing run's host-cost mode
  // sets it to 200 µs here.
  BusyFor(host_.CostUs(&HostSettings::lookupCostUs));
  Entity entity;
  found = LookupPrefix(HostText(callsign), entity);
  // When info is null, found still carries the lookup's result, but nothing is written and the
  // call is recorded as not found.
  if (!found || !info) {
    Record("LookupCallsign", Quoted(callsign) + ", " + Num(zero), "not found");
    return;
  }
  LatLon home;
  // When the operator's locator cannot be read, the distance and the azimuth are measured from a
  // default LatLon.
  if (!LocatorToLatLon(host_.Settings().operatorLocator, home)) home = LatLon{};
  // The distance is rounded half away from zero, so 1234.5 km becomes 1235.
  long distance = std::lround(DistanceKm(home, entity.position));
  double azimuth = AzimuthDeg(home, entity.position);
  // The host's own numbers: the entity's latitude and longitude.
  std::memcpy(info->HostNumbers, &entity.position.lat, sizeof(double));
  std::memcpy(info->HostNumbers + 8, &entity.position.lon, sizeof(double));
  info->Azimuth = azimuth;
  zv::HostStrStore(&info->Country(), entity.country);
  zv::HostStrStore(&info->Strings[1], HostText(callsign));  // the host's: the callsign looked up
  zv::HostStrStore(&info->DXCC(), entity.dxcc);
  zv::HostStrStore(&info->Continent(), entity.continent);
  // The distance is stored as decimal text in km, while Azimuth above keeps the full double.
  zv::HostStrStore(&info->Distance(), Num(distance));
  char az[32];
  // Only the record is cut to one decimal, so an azimuth of 47.36 is logged as "47.4".
  std::snprintf(az, sizeof az, "%.1f", azimuth);
  Record("LookupCallsign", Quoted(callsign) + ", " + Num(zero),
         QuotedText(entity.country) + ", " + QuotedText(entity.dxcc) + ", " + QuotedText(entity.continent) + ", " +
             Num(distance) + " km, " + az + " deg");
}

// --- IHostLog

void LogService::GetWorkedStatus(char* continent, char* dxcc, int32_t logId, bool& continentWorked, bool& dxccWorked) {
  // The host-cost mode sets this to 500 µs. Both flags are filled before the record is made, so
  // the record shows the answer given.
  BusyFor(host_.CostUs(&HostSettings::workedCostUs));
  WorkedStatus(HostText(continent), HostText(dxcc), logId, continentWorked, dxccWorked);
  Record("GetWorkedStatus", Quoted(continent) + ", " + Quoted(dxcc) + ", " + Num(logId),
         std::string("continent ") + YesNo(continentWorked) + ", dxcc " + YesNo(dxccWorked));
}

// --- IHostMainWindow

void* MainWindowService::GetApplication() {
  void* app = host_.ApplicationObject();
  // The object pointer and the window it belongs to are both logged, in hex.
  Record("GetApplication", "", Hex(app) + " (window " + Hex(host_.ApplicationWindow()) + ")");
  return app;
}

// --- IHostPanels

zv::HostCtl* PanelsService::GetMainForm() {
  Record("GetMainForm", "");
  return host_.MainFormCtl();
}

HWND PanelsService::CreatePanel(char* caption, int32_t kind) {
  // The record is made after the window exists, so its result holds the new handle.
  HWND panel = host_.CreatePanelWindow(HostText(caption), kind);
  Record("CreatePanel", Quoted(caption) + ", " + Num(kind), Hex(panel));
  return panel;
}

void PanelsService::DestroyPanel(HWND panel) {
  // The record is made first, while the handle still names a live window.
  Record("DestroyPanel", Hex(panel));
  host_.DestroyPanelWindow(panel);
}

zv::HostCtl* PanelsService::GetActivePanel() {
  KitCtl* ctl = host_.ActivePanelCtl();
  // When there is no active panel the record shows "null", and null is returned.
  Record("GetActivePanel", "", ctl ? ctl->Name() : "null");
  return ctl;
}

// Only recorded, with no effect on the host's state; SetServiceParam, ActivateSpot, ShowSpotMenu,
// EndSpotUpdate and RefreshView work the same way.
void PanelsService::UpdatePanels(int32_t zero) { Record("UpdatePanels", Num(zero)); }

zv::HostCtl* PanelsService::GetPanelControl(HWND panel) {
  KitCtl* ctl = host_.PanelCtl(panel);
  Record("GetPanelControl", Hex(panel), ctl ? ctl->Name() : "null");
  return ctl;
}

void PanelsService::SetActiveDataSet(void* table) {
  Record("SetActiveDataSet", Hex(table));
  host_.SetActiveObjects(table, nullptr, true, false);
}

void PanelsService::SetActiveGrid(void* grid) {
  Record("SetActiveGrid", Hex(grid));
  host_.SetActiveObjects(nullptr, grid, false, true);
}

zv::HostStrings* PanelsService::GetServiceLabel() {
  Record("GetServiceLabel", "");
  return host_.ServiceLabelStrings();
}

void PanelsService::SetServiceParam(int32_t zero) { Record("SetServiceParam", Num(zero)); }

void PanelsService::GetSpotCommand(char** command) {
  Answer("GetSpotCommand", command, host_.Settings().spotCommand);
}

void PanelsService::ActivateSpot(void* grid) { Record("ActivateSpot", Hex(grid)); }

void PanelsService::ShowSpotMenu() { Record("ShowSpotMenu", ""); }

void PanelsService::SetStatusText(char* text, int32_t zero) {
  // The program counts each SetStatusText record as one finished refresh, whatever the text is, so
  // the record must come on every call.
  Record("SetStatusText", Quoted(text) + ", " + Num(zero));
  host_.SetStatus(HostText(text));
}

void PanelsService::SetOnline(bool online) {
  Record("SetOnline", YesNo(online));
  host_.SetOnlineFlag(online);
}

void PanelsService::EndSpotUpdate() { Record("EndSpotUpdate", ""); }

bool PanelsService::IsBandShown(char* band) {
  std::string text = HostText(band);
  // A comma is turned into a point, so "1,8" is looked up as "1.8" and is matched against the same
  // hidden-band names.
  for (char& c : text)
    if (c == ',') c = '.';
  // A band with no known lower edge is reported as not shown, whether or not it is in the hidden
  // set.
  bool shown = BandLowerEdgeKHz(text) != 0 && host_.Settings().hiddenBands.count(text) == 0;
  Record("IsBandShown", Quoted(band), YesNo(shown));
  return shown;
}

void PanelsService::RefreshView() { Record("RefreshView", ""); }

int32_t PanelsService::GetSelectedRowColor() {
  return Answer("GetSelectedRowColor", host_.Settings().selectedRowColor);
}

int32_t PanelsService::GetDistanceColor() { return Answer("GetDistanceColor", host_.Settings().distanceColor); }

int32_t PanelsService::GetDistanceThreshold() {
  return Answer("GetDistanceThreshold", host_.Settings().distanceThreshold);
}

bool PanelsService::GetDistanceHighlight() {
  return Answer("GetDistanceHighlight", host_.Settings().distanceHighlight);
}

// --- IHostAlerts

void AlertsService::NewSpot(char* frequency, char* band, char* id, char* mode, char* callsign, char* country,
                            char* comment, char* utc, bool newDxcc, bool newCont, int32_t zero) {
  // The host-cost mode sets this to 300 µs per spot.
  BusyFor(host_.CostUs(&HostSettings::newSpotCostUs));
  AlertSpot spot{HostText(frequency), HostText(band), HostText(id),      HostText(mode),
                 HostText(callsign),  HostText(country), HostText(comment), HostText(utc),
                 newDxcc,             newCont};
  Record("NewSpot", Quoted(frequency) + ", " + Quoted(band) + ", " + Quoted(id) + ", " + Quoted(mode) + ", " +
                        Quoted(callsign) + ", " + Quoted(country) + ", " + Quoted(comment) + ", " + Quoted(utc) +
                        ", " + YesNo(newDxcc) + ", " + YesNo(newCont) + ", " + Num(zero));
  // The spot is recorded first and then moved, so the texts are converted once and handed over
  // without a copy.
  host_.AddAlert(std::move(spot));
}

// --- IHostBandMap

zv::HostCtl* BandMapService::GetAzimuthControl() {
  Record("GetAzimuthControl", "");
  return host_.AzimuthCtl();
}

void BandMapService::AddSpot(char* id, char* mode, char* callsign, char* dxcc, char* continent, int32_t distance,
                             int32_t azimuth) {
  Record("AddSpot", Quoted(id) + ", " + Quoted(mode) + ", " + Quoted(callsign) + ", " + Quoted(dxcc) + ", " +
                        Quoted(continent) + ", " + Num(distance) + ", " + Num(azimuth));
  // Distance and azimuth are kept as the plug-in passed them; only the texts are converted.
  host_.AddBandMapSpot(BandMapSpot{HostText(id), HostText(mode), HostText(callsign), HostText(dxcc),
                                   HostText(continent), distance, azimuth});
}

zv::HostDataSet* BandMapService::GetDataSet() {
  Record("GetDataSet", "");
  // The table is owned by the host, so the pointer stays valid only while the host lives.
  return &host_.BandMapTable();
}

bool BandMapService::IsLocked() { return Answer("IsLocked", host_.Settings().bandMapLocked); }

// The members of Counted are defined in this file, so every specialization the services derive
// from is instantiated here; without these lines the linker would find no definitions.
template class Counted<zv::HostApplicationImpl<ApplicationService>>;
template class Counted<zv::HostReferenceImpl<ReferenceService>>;
template class Counted<zv::HostLogImpl<LogService>>;
template class Counted<zv::HostMainWindowImpl<MainWindowService>>;
template class Counted<zv::HostPanelsImpl<PanelsService>>;
template class Counted<zv::HostAlertsImpl<AlertsService>>;
template class Counted<zv::HostBandMapImpl<BandMapService>>;

}  // namespace hostkit
