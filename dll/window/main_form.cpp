#include "window/main_form.h"

#include <stdexcept>
#include <string>

#include "plugin/module_state.h"
#include "window/window_errors.h"

namespace zv {

namespace {
const char kPlacementFile[] = "\\zedeveze\\mainform.config.xml";
}

TMainForm::TMainForm(HWND parent) {
  if (!Create(parent, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, 0))
    throw std::runtime_error("zedeveze: the spot window could not be created (error " +
                             std::to_string(GetLastError()) + ")");
}

// The window goes here, while this class's handling still runs for its last messages.
TMainForm::~TMainForm() {
  if (Handle()) DestroyWindow(Handle());
}

void TMainForm::FormCreate() {
  Name = "MainForm";
  BorderStyle = 0;
  PlacementFileName = HostDataPath() + kPlacementFile;
  UseExactFileName = true;
  SkipSaveOnClose = true;
  ReleaseOnClose = false;
}

void TMainForm::ListProperties(persist::PropertyList& out) {
  TKivForm::ListProperties(out);
  out.Add(persist::StringField("_IndexName", indexName_));
}

// An error in a handler must not unwind through the system's frames: it is shown instead.
LRESULT TMainForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleWindowErrors(Handle(), [&] { return HandleMessage(message, wParam, lParam); },
                            [&] { return DefWindowProcW(Handle(), message, wParam, lParam); });
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return TKivForm::WndProc(message, wParam, lParam);
}

// Its own visibility flag, whatever the parent shows.
bool TMainForm::Visible() const { return (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void TMainForm::Show() {
  if (Visible()) return;
  ShowWindow(Handle(), SW_SHOWNA);
  FormShow();
}

void TMainForm::Hide() {
  if (!Visible()) return;
  FormHide();
  ShowWindow(Handle(), SW_HIDE);
}

void TMainForm::SetParentWindow(HWND parent) { SetParent(Handle(), parent); }

void TMainForm::SetBounds(int left, int top, int width, int height) {
  MoveWindow(Handle(), left, top, width, height, TRUE);
}

// The operations below are filled in by the grid, the feed and posting.
void TMainForm::FormShow() {}
void TMainForm::FormHide() {}
void TMainForm::ApplyHostSettings() {}
void TMainForm::StartFeed() {}
void TMainForm::StopFeed() {}
bool TMainForm::FeedRunning() const { return false; }
std::string TMainForm::StatusText() const { return std::string(); }
void TMainForm::ActivatePanel(HWND) {}
void TMainForm::PostSpot() {}
void TMainForm::RecreateTable() {}
void TMainForm::RepaintGrid() {}

}  // namespace zv
