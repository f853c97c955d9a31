// The stand-in host's implementations of the host interfaces handed to the plug-in.
#pragma once

#include <atomic>
#include <string>

#include "call_time.h"
#include "contract/host_api.h"

namespace hostkit {

// Counted keeps only a reference to the host, so a declaration is enough here.
class Host;

// IUnknown's part of every host interface: a real reference count (starting at 1, the host's
// own reference) and every call recorded.
template <class Impl>
class Counted : public Impl {
 public:
  using CallScope = HostCallTime;  // every answered call is timed
  // The name is kept as a pointer, not copied, so it must outlive the object; every service passes
  // a string literal.
  Counted(Host& host, const char* name) : host_(host), name_(name) {}
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  // These override the interface's IUnknown entries and keep its __stdcall convention, so the
  // plug-in can call them through the interface.
  HRESULT __stdcall QueryInterface(const IID*, void** object) override;
  ULONG __stdcall AddRef() override;
  ULONG __stdcall Release() override;
  // The count starts at 1 for the host's own reference, so a value above 1 means the plug-in holds
  // references it took through AddRef.
  long RefCount() const { return refs_; }
  const char* Name() const { return name_; }

 protected:
  // With an empty result the printed line leaves out " = ", as it does for calls that return
  // nothing.
  void Record(const char* method, const std::string& args, const std::string& result = std::string());
  // A getter's answer: recorded, then returned or stored in the output string.
  int32_t Answer(const char* method, int32_t value);
  bool Answer(const char* method, bool value);
  void Answer(const char* method, char** out, const std::string& value);
  // This is protected so that each service can read the host's settings and windows.
  Host& host_;

 private:
  const char* name_;
  // The count is atomic because the plug-in may call AddRef and Release from threads other than
  // the user-interface thread.
  std::atomic<long> refs_{1};
};

// Each service passes itself as the Impl template's argument and gives Counted its interface name,
// which prefixes every method it records.
class ApplicationService : public Counted<zv::HostApplicationImpl<ApplicationService>> {
 public:
  // Calls are recorded under this name, as in "IHostApplication.GetFontSize".
  explicit ApplicationService(Host& host) : Counted(host, "IHostApplication") {}
  void GetDataPath(char** path);
  int32_t GetFontColor();
  void GetFontName(char** name);
  int32_t GetFontSize();
  uint8_t GetFontStyle();
  void GetProxyHost(char** host);
  int32_t GetProxyPort();
  void GetProxyLogin(char** login);
  void GetProxyPassword(char** password);
  bool GetProxyEnabled();
  bool GetProxyBasicAuthentication();
  void GetOperatorCallsign(char** callsign);
  int32_t GetCurrentLogId();
  bool IsBusy();
};

class ReferenceService : public Counted<zv::HostReferenceImpl<ReferenceService>> {
 public:
  explicit ReferenceService(Host& host) : Counted(host, "IHostReference") {}
  bool GetModeAndBand(int32_t kHz, char** mode, char** band);
  // The zero argument is recorded but plays no other part in the lookup.
  void LookupCallsign(char* callsign, bool& found, int32_t zero, zv::TCallsignInfo* info);
};

class LogService : public Counted<zv::HostLogImpl<LogService>> {
 public:
  explicit LogService(Host& host) : Counted(host, "IHostLog") {}
  void GetWorkedStatus(char* continent, char* dxcc, int32_t logId, bool& continentWorked, bool& dxccWorked);
};

class MainWindowService : public Counted<zv::HostMainWindowImpl<MainWindowService>> {
 public:
  explicit MainWindowService(Host& host) : Counted(host, "IHostMainWindow") {}
  void* GetApplication();
};

class PanelsService : public Counted<zv::HostPanelsImpl<PanelsService>> {
 public:
  explicit PanelsService(Host& host) : Counted(host, "IHostPanels") {}
  zv::HostCtl* GetMainForm();
  // The caption arrives as host text and is converted before the panel window is made.
  HWND CreatePanel(char* caption, int32_t kind);
  void DestroyPanel(HWND panel);
  zv::HostCtl* GetActivePanel();
  void UpdatePanels(int32_t zero);
  zv::HostCtl* GetPanelControl(HWND panel);
  void SetActiveDataSet(void* table);
  void SetActiveGrid(void* grid);
  zv::HostStrings* GetServiceLabel();
  void SetServiceParam(int32_t zero);
  void GetSpotCommand(char** command);
  void ActivateSpot(void* grid);
  void ShowSpotMenu();
  void SetStatusText(char* text, int32_t zero);
  void SetOnline(bool online);
  void EndSpotUpdate();
  // The band text is checked after its decimal comma is replaced, so a comma and a point form find
  // the same band.
  bool IsBandShown(char* band);
  void RefreshView();
  int32_t GetSelectedRowColor();
  int32_t GetDistanceColor();
  int32_t GetDistanceThreshold();
  bool GetDistanceHighlight();
};

class AlertsService : public Counted<zv::HostAlertsImpl<AlertsService>> {
 public:
  explicit AlertsService(Host& host) : Counted(host, "IHostAlerts") {}
  // The strings are converted and kept in an AlertSpot, and the two flags and zero are stored or
  // recorded as given.
  void NewSpot(char* frequency, char* band, char* id, char* mode, char* callsign, char* country,
               char* comment, char* utc, bool newDxcc, bool newCont, int32_t zero);
};

class BandMapService : public Counted<zv::HostBandMapImpl<BandMapService>> {
 public:
  explicit BandMapService(Host& host) : Counted(host, "IHostBandMap") {}
  zv::HostCtl* GetAzimuthControl();
  void AddSpot(char* id, char* mode, char* callsign, char* dxcc, char* continent, int32_t distance,
               int32_t azimuth);
  // This returns the host's band-map table itself, not a copy.
  zv::HostDataSet* GetDataSet();
  bool IsLocked();
};

}  // namespace hostkit
