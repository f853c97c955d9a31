// TMainForm: the spot window. A borderless child window on the persistent window base, made as
// a child of the host's application window and moved into a host panel by ShowPanel. Its
// placement and its sort field _IndexName live in <host data>\zedeveze\mainform.config.xml,
// loaded when the window is made and saved by TambRelease (SavePlacement of the base).
//
// The operations the plug-in's entry points dispatch are member functions here. The window owns
// the HTTP data module (the spot table, the network worker and the refresh) and the grid; it
// runs the spot feed with its timer Timer1 and takes the worker's finished downloads, whose
// refresh it completes on its own (the user-interface) thread.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/grid/column_list.h"
#include "kiv_form.h"
#include "window_timer.h"

namespace zv {

class THTTPModule;
class SpotGrid;
class TImagesModule;

// Sent by a refresh to the spot window after each spot: the latest spot goes to the host's
// alert service.
constexpr UINT WM_NEWSPOT = WM_USER + 111;
// Posted by the network worker to the spot window: a finished download (lParam, owned).
constexpr UINT WM_SPOTDOWNLOAD = WM_APP + 1;
// Posted by the spot window to itself: the next slice of the refresh under way.
constexpr UINT WM_SPOTSLICE = WM_APP + 2;

class TMainForm : public TKivForm {
 public:
  // Creates the window (hidden) as a child of `parent` and restores its placement. Throws
  // std::runtime_error when the window cannot be made.
  explicit TMainForm(HWND parent);
  // Destroys the window; run Hide() first so the hide handling runs where errors may pass.
  ~TMainForm() override;

  bool Visible() const;
  // Shows the window; FormShow runs when it was hidden.
  void Show();
  // Hides the window; FormHide runs when it was shown.
  void Hide();
  void SetParentWindow(HWND parent);
  void SetBounds(int left, int top, int width, int height);

  // Show and hide handling: host font and proxy, grid layout, spot table.
  void FormShow();
  void FormHide();
  // (1, 26): the host's font for the grid and the host's proxy for the HTTP client.
  void ApplyHostSettings();
  // A title click: sorts by that field, or back to arrival order on the sort field itself; the
  // last row in the new order becomes current.
  void TitleButtonClick(const std::string& fieldName);
  // Ends a refresh under way now, through its finishing steps (TambRelease, before anything
  // else of the release).
  void EndRefresh();
  // (4, 25) and (4, 26): the spot feed.
  void StartFeed();
  void StopFeed();
  bool FeedRunning() const;
  // The HTTP data module's status text ("Online" or the failure text).
  std::string StatusText() const;
  // (1, 36): hands the spot table and the grid to the host when `panel` is the active one.
  void ActivatePanel(HWND panel);
  // (1, 42): posts the spot the host composed.
  void PostSpot();
  // (1, 43): empties the spot table, keeping the sort field.
  void RecreateTable();
  // (1, 41)
  void RepaintGrid();
  // The refresh interval of Timer1 (milliseconds); the options dialog sets it. A changed interval
  // of a running timer counts from now, an unchanged one leaves the timer alone.
  void SetTimerInterval(UINT milliseconds);
  UINT TimerInterval() const { return timer1_.Interval(); }

  // The sort field of the spot table, kept in the placement file as _IndexName.
  const std::string& IndexName() const { return indexName_; }
  void SetIndexName(const std::string& name) { indexName_ = name; }

  // Published properties: the base's (_BlendValue), then _IndexName.
  void ListProperties(PropertyList& out) override;

  // Unregisters the window class once no window uses it; called when the module unloads.
  static void UnregisterWindowClass() { TKivForm::UnregisterUnusedClasses(); }

 protected:
  void FormCreate() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const wchar_t* ClassName() const override { return L"ZedevezeSpotWindow"; }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Timer1Timer();
  void SetTimerEnabled(bool enabled);
  void NewSpot();
  // An empty spot table sorted by _IndexName, shown in the grid with the column list applied.
  void OpenTable();
  void ActivateSpot();
  void ShowSpotMenu();
  // A refresh has ended: the grid shows the new list, with its first visible row kept when the
  // operator's row was kept, and an activation asked for during the refresh goes to the host when that row is still listed.
  void RefreshEnded();
  // The table sorted by _IndexName; a name that is no field of the table gives arrival order
  // and is forgotten.
  void ApplySortField();

  std::string indexName_;  // code page 1251
  std::unique_ptr<TImagesModule> imagesModule_;
  std::unique_ptr<THTTPModule> httpModule_;
  std::unique_ptr<SpotGrid> grid_;
  std::vector<ColumnEntry> columnList_ = StartColumnList();
  bool feedRunning_ = false;
  bool activationWaiting_ = false;  // Enter or a double click during a refresh
  WindowTimer timer1_{1, 60000};
  static constexpr UINT_PTR kSliceTimer = 2;
};

}  // namespace zv
