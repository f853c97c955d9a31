#include "main_form.h"

#include <stdexcept>
#include <string>

#include "core/persist/cp1251.h"
#include "core/spots/errors.h"
#include "core/spots/spot_fields.h"
#include "core/trace/trace.h"
#include "core/spots/spot_text.h"
#include "dll/base/host_services.h"
#include "dll/base/module_state.h"
#include "dll/persist/persist_module.h"
#include "dll/spots/http_module.h"
#include "grid_layout_file.h"
#include "images_module.h"
#include "spot_grid.h"
#include "window_dpi.h"
#include "window_errors.h"

namespace zv {

namespace {
const char kPlacementFile[] = "\\zedeveze\\mainform.config.xml";
// The client size as designed for 96 DPI, scaled to the DPI of the window; the host's panel sizes
// the window once it is docked.
constexpr int kDesignedWidth = 307, kDesignedHeight = 202;

// Show and hide handling: an error goes to the operator in a message box, as in a window
// handler, and the window is shown or hidden all the same.
template <class F>
void AsWindowHandler(HWND window, F&& handling) {
  HandleWindowErrors(window, [&] {
    handling();
    return LRESULT(0);
  }, [] { return LRESULT(0); });
}
}  // namespace

TMainForm::TMainForm(HWND parent) {
  const UINT dpi = WindowDpi(parent && IsWindow(parent) ? parent : nullptr);
  if (!Create(parent, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, ScaleToDpi(kDesignedWidth, dpi),
              ScaleToDpi(kDesignedHeight, dpi)))
    throw std::runtime_error("zedeveze: the spot window could not be created (error " +
                             std::to_string(GetLastError()) + ")");
}

// A refresh under way ends first, through its finishing steps. The worker is let go next,
// without waiting for the network (a download in flight is discarded, the worker keeps the module
// loaded until it ends); then the grid, the data module, the image module and the window, while
// this class's handling still runs for its last messages.
TMainForm::~TMainForm() {
  EndRefresh();
  if (httpModule_) httpModule_->Release();
  timer1_.SetEnabled(false);
  grid_.reset();
  httpModule_.reset();
  imagesModule_.reset();
  if (Handle()) DestroyWindow(Handle());
}

void TMainForm::FormCreate() {
  Name = "MainForm";
  BorderStyle = 0;
  PlacementFileName = HostDataPath() + kPlacementFile;
  UseExactFileName = true;
  SkipSaveOnClose = true;
  ReleaseOnClose = false;
  // Timer1, disabled, at the stored refresh interval.
  timer1_.Bind(Handle());
  if (const TConfig* config = PluginConfig()) timer1_.SetInterval(config->Interval);
  imagesModule_ = std::make_unique<TImagesModule>(WindowDpi(Handle()));
  THTTPModule::Hooks hooks;
  hooks.newSpot = [this] { SendMessageW(Handle(), WM_NEWSPOT, 0, 0); };
  hooks.updateGridRowCount = [this] {
    if (grid_) grid_->UpdateRowCount();
  };
  hooks.beforeNewRows = [this] {
    if (!grid_) return;
    grid_->HoldPaint();
    grid_->NoteTopRow();
  };
  hooks.afterRefresh = [this] { RefreshEnded(); };
  httpModule_ = std::make_unique<THTTPModule>(Handle(), WM_SPOTDOWNLOAD, WM_SPOTSLICE, kSliceTimer, std::move(hooks));
  SpotGridEvents events;
  events.titleButtonClick = [this](const std::string& field) { TitleButtonClick(field); };
  events.rowChosen = [this] { httpModule_->NoteChosenRow(); };
  events.activateSpot = [this] { ActivateSpot(); };
  events.showSpotMenu = [this] { ShowSpotMenu(); };
  grid_ = std::make_unique<SpotGrid>(Handle(), httpModule_->Table(), httpModule_->TableHostObject(), *imagesModule_,
                                     std::move(events));
}

void TMainForm::ListProperties(PropertyList& out) {
  TKivForm::ListProperties(out);
  out.Add(StringField("_IndexName", indexName_));
}

// An error in a handler must not unwind through the system's frames: it is shown instead.
LRESULT TMainForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleWindowErrors(Handle(), [&] { return HandleMessage(message, wParam, lParam); },
                            [&] { return DefWindowProcW(Handle(), message, wParam, lParam); });
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SPOTDOWNLOAD:
      if (httpModule_)
        httpModule_->HandleDownload(lParam);
      else
        TakeSpotDownload(lParam);  // freed: the window is going
      return 0;
    case WM_SPOTSLICE:
      if (httpModule_) httpModule_->HandleSlice(message, wParam);
      return 0;
    case WM_NEWSPOT:
      NewSpot();
      return 0;
    case WM_TIMER:
      if (wParam == kSliceTimer) {
        if (httpModule_) httpModule_->HandleSlice(message, wParam);
        return 0;
      }
      if (wParam != timer1_.Id()) break;
      Timer1Timer();
      return 0;
    case WM_SIZE:
      if (grid_) grid_->FitToParent();
      break;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (grid_ && grid_->HandleNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
      break;
    }
  }
  return TKivForm::WndProc(message, wParam, lParam);
}

// Its own visibility flag, whatever the parent shows.
bool TMainForm::Visible() const { return (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void TMainForm::Show() {
  if (Visible()) return;
  ShowWindow(Handle(), SW_SHOWNA);
  AsWindowHandler(Handle(), [&] { FormShow(); });
}

void TMainForm::Hide() {
  if (!Visible()) return;
  AsWindowHandler(Handle(), [&] { FormHide(); });
  ShowWindow(Handle(), SW_HIDE);
}

void TMainForm::SetParentWindow(HWND parent) { SetParent(Handle(), parent); }

void TMainForm::SetBounds(int left, int top, int width, int height) {
  MoveWindow(Handle(), left, top, width, height, TRUE);
}

// Showing neither starts nor stops the feed.
void TMainForm::FormShow() {
  ApplyHostSettings();
  const std::string layout = GridLayoutPath();
  if (GridLayoutFileExists(layout)) LoadGridLayout(Handle(), layout, columnList_);
  OpenTable();
}

void TMainForm::OpenTable() {
  httpModule_->CreateTable();
  grid_->SetColumns(ApplyColumnList(columnList_));
  ApplySortField();
  grid_->SetSortField(indexName_);  // the rows follow the table through the grid's view of it
}

// The timer is left as it is: while it runs, its ticks fail on the closed table.
void TMainForm::FormHide() {
  const std::string layout = GridLayoutPath();
  if (GridLayoutFileExists(layout)) SaveGridLayout(layout, grid_->Columns());
  httpModule_->CloseTable();
  if (HostRef<IHostPanels> panels = OptionalService(&THostContext::Panels)) panels->SetOnline(false);
  feedRunning_ = false;
}

// The sort field is named in any letter case, as the title clicks compare it; the table takes
// the field's own name.
void TMainForm::ApplySortField() {
  std::string field;
  if (!indexName_.empty()) {
    for (int i = 0; i < kFieldCount && field.empty(); ++i)
      if (EqualsIgnoreCase1251(indexName_, FieldAt(i).name)) field = FieldAt(i).name;
    if (field.empty()) {
      Trace("placement file: sort field", "no field named " + indexName_);
      indexName_.clear();
    }
  }
  httpModule_->SetSortField(field);
}

// The host's font for the grid (name, size, style, colour, in that order), then the host's
// proxy for the HTTP client.
void TMainForm::ApplyHostSettings() {
  HostRef<IHostApplication> application = HostApplication();
  GridFont font;
  HostString name;
  application->GetFontName(name);
  font.name = std::string(name.view());
  font.sizePoints = application->GetFontSize();
  font.style = application->GetFontStyle();
  font.colour = static_cast<COLORREF>(application->GetFontColor());
  grid_->SetGridFont(font);
  httpModule_->ApplyHostProxy(*application.get());
}

void TMainForm::TitleButtonClick(const std::string& fieldName) {
  httpModule_->ForgetChosenRow();  // the last row in the new order becomes current
  if (EqualsIgnoreCase1251(indexName_, fieldName))
    indexName_.clear();
  else
    indexName_ = fieldName;
  ApplySortField();
  grid_->SetSortField(indexName_);
  SpotTable& table = httpModule_->Table();
  if (table.IsActive()) table.MoveTo(-1);
}

// During a refresh the host would read the old list, soon gone: the activation waits for the
// new list and goes to the same spot when it is still listed.
void TMainForm::ActivateSpot() {
  if (httpModule_->RefreshRunning()) {
    httpModule_->NoteChosenRow();
    activationWaiting_ = true;
    return;
  }
  HostPanels()->ActivateSpot(grid_->HostObject());
}

void TMainForm::RefreshEnded() {
  const bool kept = httpModule_->HasChosenRow();
  if (grid_) grid_->ReleasePaint(kept);
  if (!activationWaiting_) return;
  activationWaiting_ = false;
  if (kept) ActivateSpot();
}

// An activation still waiting is dropped: the plug-in is going.
void TMainForm::EndRefresh() {
  activationWaiting_ = false;
  if (httpModule_) httpModule_->EndRefresh();
}

void TMainForm::ShowSpotMenu() { HostPanels()->ShowSpotMenu(); }

void TMainForm::StartFeed() {
  httpModule_->StartRefresh();
  SetTimerEnabled(true);
  HostPanels()->SetOnline(true);
  feedRunning_ = true;
}

// A refresh already under way is not stopped; it writes its own status when it ends.
void TMainForm::StopFeed() {
  SetTimerEnabled(false);
  HostRef<IHostPanels> panels = HostPanels();
  panels->SetOnline(false);
  feedRunning_ = false;
  httpModule_->ClearStatusText();
  panels->SetStatusText(HostString(), 0);
}

bool TMainForm::FeedRunning() const { return feedRunning_; }

std::string TMainForm::StatusText() const { return httpModule_->StatusText(); }

// A second start leaves the running timer's rhythm as it is.
void TMainForm::SetTimerEnabled(bool enabled) { timer1_.SetEnabled(enabled); }

void TMainForm::SetTimerInterval(UINT milliseconds) { timer1_.SetInterval(milliseconds); }

// Does not look at FeedRunning: a tick while hidden fails on the closed table.
void TMainForm::Timer1Timer() { httpModule_->StartRefresh(); }

void TMainForm::NewSpot() {
  if (httpModule_) HandSpotToAlerts(httpModule_->Host(), httpModule_->Spot());
}

void TMainForm::ActivatePanel(HWND panel) {
  HostRef<IHostPanels> panels = HostPanels();
  HostCtl* active = panels->GetActivePanel();
  if (!active || active->GetHandle() != panel) return;
  panels->SetActiveDataSet(httpModule_->TableHostObject());
  panels->SetActiveGrid(grid_->HostObject());
}

// The host composes the spot text; the request goes out on the network worker, so the host
// never waits for the network, and whatever fails after the text was taken apart stays silent.
void TMainForm::PostSpot() {
  if (!feedRunning_) return;
  HostString command;
  HostPanels()->GetSpotCommand(command);
  if (command.empty()) return;
  const SpotTextParts parts = SplitSpotText(command.view());
  try {
    HostString operatorCallsign;
    HostApplication()->GetOperatorCallsign(operatorCallsign);
    httpModule_->PostSpot(operatorCallsign.view(), parts.callsign, parts.frequency, parts.info);
  } catch (...) {
    // A posting fails silently.
    TraceCurrentError("spot posting");
  }
}

void TMainForm::RecreateTable() {
  httpModule_->ForgetChosenRow();
  httpModule_->CloseTable();
  OpenTable();
}

void TMainForm::RepaintGrid() { grid_->Repaint(); }

}  // namespace zv
