// The stand-in host: the host's services behind the plug-in's context record, with real windows
// (a hidden application window, a main window with panels, an azimuth control and a status
// bar), real reference answers, and a record of every call.
//
// A Host belongs to the thread that creates it: that thread is the host's user-interface thread
// and must pump messages (Pump, PumpUntil) while the plug-in works.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "call_log.h"
#include "framework.h"
#include "contract/host_api.h"
#include "services.h"

extern "C" {
int32_t __stdcall MemLiveBlocks();  // hostmm.dll: blocks allocated and not yet freed
int32_t __stdcall MemBadFrees();    // hostmm.dll: frees of blocks that were not live
}

namespace hostkit {

// What the host answers; every text in code page 1251.
struct HostSettings {
  std::string dataPath;  // GetDataPath; empty: a folder "hostdata" next to the program
  std::string fontName = "Tahoma";
  int32_t fontSize = 8;
  int32_t fontColor = 0x000000;
  uint8_t fontStyle = 0;  // bit 0 bold, 1 italic, 2 underline, 3 strike-out
  bool proxyEnabled = false;
  std::string proxyHost;
  int32_t proxyPort = 0;
  std::string proxyLogin;     // plain; GetProxyLogin answers it scrambled
  std::string proxyPassword;  // plain; GetProxyPassword answers it scrambled
  bool proxyBasicAuthentication = false;
  std::string operatorCallsign = "UA3TST";
  std::string operatorLocator = "KO85US";  // origin of distance and azimuth
  int32_t currentLogId = 1;
  bool busy = false;
  char decimalSeparator = 0;  // of the band texts; 0: the user locale's
  std::string spotCommand;    // GetSpotCommand
  std::set<std::string> hiddenBands;  // band texts ('.' form) IsBandShown denies
  int32_t selectedRowColor = 13303754;
  int32_t distanceColor = 13553407;
  int32_t distanceThreshold = 5000;
  bool distanceHighlight = true;
  bool bandMapLocked = false;
  bool showMainWindow = false;  // on screen (the program); hidden windows are real all the same

  // The host's proxy set to the local spot service on this machine: the plug-in asks it for the
  // service's own address, and the local service answers as the proxy would (no credentials).
  void ProxyToLocalService(int port) {
    proxyEnabled = true;
    proxyHost = "127.0.0.1";
    proxyPort = port;
  }

  // Host-cost mode: microseconds of busy time inside these answers, as a host answering from its
  // databases would take (0: answered at once).
  int lookupCostUs = 0;      // LookupCallsign
  int workedCostUs = 0;      // GetWorkedStatus
  int newSpotCostUs = 0;     // NewSpot
};

// Which optional entries the context record carries (entries 9, 13 and 17).
struct ContextParts {
  bool panels = true;
  bool alerts = true;
  bool bandMap = true;
};

struct AlertSpot {
  std::string frequency, band, id, mode, callsign, country, comment, utc;
  bool newDxcc = false, newCont = false;
};

struct BandMapSpot {
  std::string id, mode, callsign, dxcc, continent;
  int32_t distance = 0, azimuth = 0;
};

class Host {
 public:
  explicit Host(HostSettings settings = HostSettings());
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // --- settings and the context record
  HostSettings Settings() const;
  // One of the host-cost mode's busy times (microseconds), without copying the settings.
  int CostUs(int HostSettings::*cost) const;
  void UpdateSettings(const std::function<void(HostSettings&)>& change);
  // The context record for TambRun. The record lives in the Host (one address); a later call
  // rebuilds it in place.
  zv::THostContext* Context(ContextParts parts = ContextParts());
  char DecimalSeparator() const;  // of the band texts

  // --- windows
  HWND ApplicationWindow() const { return appWindow_; }  // the hidden application window
  HWND MainWindow() const { return mainWindow_; }
  HWND HostPanel() const { return hostPanel_; }  // the host's own panel, made at start
  HWND ActivePanel() const;
  std::vector<HWND> Panels() const;  // live panels, the host's own first
  void ActivatePanel(HWND panel);    // shows it and hides the others (the host's tab switch)
  void ActivateMainWindow();         // makes the main window the thread's active window
  std::string PanelCaption(HWND panel) const;

  // --- what the plug-in handed over
  std::vector<AlertSpot> Alerts() const;
  std::vector<BandMapSpot> BandMapSpots() const;
  // Forgets the alerts and band-map spots received so far (a long run keeps its memory flat).
  void ClearReceived();
  std::string StatusText() const;
  bool Online() const;
  std::string ServiceLabel() const { return serviceLabel_.Text(); }
  std::string AzimuthText() const { return azimuthCtl_.Text(); }
  KitDataSet& BandMapTable() { return bandMapTable_; }
  zv::SpotTableApi* ActiveDataSet() const;  // last SetActiveDataSet, or null
  zv::SpotGridApi* ActiveGrid() const;      // last SetActiveGrid, or null
  // Rows of the active data set that pass its filter, each as the display texts of `fields`.
  // User-interface thread only.
  std::vector<std::vector<std::string>> ReadActiveTable(const std::vector<std::string>& fields);

  // --- calls, threads, references
  CallLog& Log() { return log_; }
  uint32_t UiThread() const { return uiThread_; }
  // References the plug-in still holds on the host interfaces (0 when balanced).
  long ExtraReferences() const;
  std::string ReferenceCounts() const;  // "IHostApplication=1 IHostReference=1 ..."

  // --- the message loop of the user-interface thread
  void Pump(DWORD milliseconds);
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMilliseconds);
  bool QuitRequested() const { return quit_; }  // the main window was closed
  // Runs `work` on the user-interface thread: now when called there, else posted.
  void RunOnUi(std::function<void()> work);

  // --- the heartbeat: a WM_TIMER of the main window, the lowest-priority message, whose ticks
  // show how long the user-interface thread went without handling one (the system may stretch
  // the period to its shortest timer, 10 ms under Wine).
  void StartHeartbeat(UINT periodMs);
  void StopHeartbeat();
  // Runs at each tick, after it is noted (a test's look at the plug-in between its slices).
  void SetHeartbeatProbe(std::function<void()> probe) { heartbeatProbe_ = std::move(probe); }
  // Times of the ticks so far (milliseconds of the performance counter), oldest first.
  std::vector<double> HeartbeatTicks() const { return heartbeats_; }
  void ClearHeartbeatTicks() { heartbeats_.clear(); }

  // --- for the services
  void Record(const std::string& method, const std::string& args, const std::string& result = std::string());
  void* ApplicationObject() { return appObject_; }
  KitCtl* MainFormCtl() { return &mainFormCtl_; }
  KitCtl* AzimuthCtl() { return &azimuthCtl_; }
  KitStrings* ServiceLabelStrings() { return &serviceLabel_; }
  HWND CreatePanelWindow(const std::string& caption, int32_t kind);
  void DestroyPanelWindow(HWND panel);
  KitCtl* ActivePanelCtl();
  KitCtl* PanelCtl(HWND panel);
  void SetStatus(const std::string& text);
  void SetOnlineFlag(bool online);
  void AddAlert(AlertSpot spot);
  void AddBandMapSpot(BandMapSpot spot);
  void SetActiveObjects(void* table, void* grid, bool setTable, bool setGrid);

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

 private:
  struct Panel {
    HWND window;
    std::string caption;
    int32_t kind;
    std::unique_ptr<KitCtl> ctl;
  };
  void CreateWindows();
  void LayOut();
  Panel* FindPanel(HWND window);
  void ShowStatus();

  mutable std::mutex lock_;
  HostSettings settings_;
  CallLog log_;
  uint32_t uiThread_;
  bool quit_ = false;

  HWND appWindow_ = nullptr, mainWindow_ = nullptr, statusBar_ = nullptr, hostPanel_ = nullptr;
  HWND activePanel_ = nullptr;
  std::vector<Panel> panels_;
  std::vector<std::unique_ptr<KitCtl>> retiredCtls_;  // of destroyed panels: pointers stay valid
  alignas(8) unsigned char appObject_[64] = {};
  KitCtl mainFormCtl_{*this, "MainForm"};
  KitCtl azimuthCtl_{*this, "Azimuth"};
  KitStrings serviceLabel_{*this, "ServiceLabel"};
  KitDataSet bandMapTable_{*this, "BandMapTable"};

  std::vector<AlertSpot> alerts_;
  std::vector<BandMapSpot> bandMapSpots_;
  std::string statusText_;
  bool online_ = false;
  void* activeTable_ = nullptr;
  void* activeGrid_ = nullptr;
  std::vector<double> heartbeats_;
  std::function<void()> heartbeatProbe_;

  ApplicationService application_{*this};
  ReferenceService reference_{*this};
  LogService logService_{*this};
  MainWindowService mainWindowService_{*this};
  PanelsService panelsService_{*this};
  AlertsService alertsService_{*this};
  BandMapService bandMapService_{*this};
  zv::THostContext context_ = {};
};

// Milliseconds of the performance counter (for timings against the heartbeat's ticks).
double CounterMs();
// Busy for `microseconds` on the calling thread (the host-cost mode's answers).
void BusyFor(int microseconds);

// The folder of the running program (code page 1251, no trailing backslash).
std::string ProgramFolder();

// A new empty folder under the temporary folder (code page 1251 path, no trailing backslash).
std::string MakeTempFolder(const std::string& prefix);

}  // namespace hostkit
