// THTTPModule: the spot window's data module. Owns the network worker (and through it the HTTP
// client), the spot table with the object the host receives for it, the refresh of the table
// with its latest spot and status text, and the adapter through which the refresh reaches the
// host.
//
// A refresh starts with StartRefresh (the download, on the worker) and goes on when the worker's
// message reaches the spot window: HandleDownload starts the rest on the user-interface thread,
// which runs in slices (HandleSlice) with the host's message loop free between them. The worker
// starts the next download only after the last slice, so refreshes never overlap. User-interface
// thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "contract/host_api.h"
#include "host_adapter.h"
#include "network_worker.h"
#include "slice_scheduler.h"
#include "core/spots/spot_refresh.h"
#include "core/spots/spot_table.h"
#include "spot_table_object.h"

namespace zv {

class THTTPModule {
 public:
  struct Hooks {
    // Publishes the latest spot (Spot()) and returns when that is done: the spot window sends
    // itself WM_NEWSPOT.
    std::function<void()> newSpot;
    // The grid shows the rebuilt table; the last finishing step of every refresh.
    std::function<void()> updateGridRowCount;
    // Before the table takes the new rows, and once the refresh has ended.
    std::function<void()> beforeNewRows;
    std::function<void()> afterRefresh;
  };

  // The worker reports finished downloads to `window` as `downloadMessage`, whose handler calls
  // HandleDownload; the refresh's slices come as `sliceMessage` and the timer `sliceTimer` of
  // `window`, whose handlers call HandleSlice. Throws when the worker cannot start.
  THTTPModule(HWND window, UINT downloadMessage, UINT sliceMessage, UINT_PTR sliceTimer, Hooks hooks);
  THTTPModule(const THTTPModule&) = delete;
  THTTPModule& operator=(const THTTPModule&) = delete;
  ~THTTPModule();  // Release()

  // --- the spot table
  SpotTable& Table() { return table_; }
  void* TableHostObject() { return tableObject_.HostObject(); }
  void CreateTable() { table_.CreateTable(); }
  void CloseTable() { table_.CloseTable(); }
  // Arrival order for the empty name; a name that is no field of the table raises an error.
  void SetSortField(std::string_view name) { table_.SetSortField(name); }

  // --- refreshes
  // Queues one download of the spots page (TConfig.RecordCount spots); returns at once. At most
  // one more waits behind a running one; further requests merge into it.
  void StartRefresh();
  // The worker's message: the rest of the refresh (parse, rebuild, enrichment, publication and
  // the status), its first slice now, or its failure path when the download failed. The worker's
  // refresh ends with the last slice.
  void HandleDownload(LPARAM lParam) noexcept;
  // The window's slice message or timer: the next slice of the refresh. True when it was one.
  bool HandleSlice(UINT message, WPARAM wParam);
  bool RefreshRunning() const { return refresher_.Running(); }
  // Ends a running refresh now, through its finishing steps (release, the window's destruction).
  void EndRefresh() noexcept;
  // The operator's row (SpotRefresher::NoteChosenRow).
  void NoteChosenRow() { refresher_.NoteChosenRow(); }
  void ForgetChosenRow() { refresher_.ForgetChosenRow(); }
  bool HasChosenRow() const { return refresher_.ChosenRow().has_value(); }
  const SpotData& Spot() const { return refresher_.Spot(); }
  const std::string& StatusText() const { return refresher_.StatusText(); }
  void ClearStatusText() { refresher_.ClearStatusText(); }
  RefreshHost& Host() { return host_; }

  // --- the HTTP client
  // The proxy half of ApplyHostSettings: the host's proxy settings, login and password
  // descrambled, for every request from now on.
  void ApplyHostProxy(IHostApplication& application);
  // Queues a spot posting behind the work already queued; its outcome is not reported.
  void PostSpot(std::string_view operatorCallsign, std::string_view dxCallsign, std::string_view frequency,
                std::string_view info);

  // Never waits for the network: queued work is dropped, the result of a request in flight is
  // discarded, and results already posted to the window are freed.
  void Release() noexcept;

 private:
  HWND window_;
  UINT downloadMessage_;
  HostRefreshAdapter host_;
  SpotTable table_;
  SpotTableObject tableObject_{table_};
  SpotRefresher refresher_;
  SliceScheduler slices_;
  std::unique_ptr<SpotDownload> running_;  // the page of the refresh under way, and its token
  NetworkWorker worker_;
  bool released_ = false;
};

}  // namespace zv
