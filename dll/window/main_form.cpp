#include "window/main_form.h"

#include <stdexcept>
#include <string>

#include "plugin/module_handle.h"
#include "window/window_errors.h"

namespace zv {

namespace {
const wchar_t kWindowClass[] = L"ZedevezeSpotWindow";
}

// handle_ stays null until the window exists: messages during creation go to the default
// handling.
TMainForm::TMainForm(HWND parent) { handle_ = CreateWindowHandle(this, parent); }

TMainForm::~TMainForm() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

HWND TMainForm::CreateWindowHandle(TMainForm* self, HWND parent) {
  HINSTANCE module = ModuleHandle();
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(module, kWindowClass, &wc)) {
    wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TMainForm::WindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw std::runtime_error("zedeveze: the spot window class could not be registered");
  }
  HWND window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0,
                                0, parent, nullptr, module, self);
  if (!window)
    throw std::runtime_error("zedeveze: the spot window could not be created (error " +
                             std::to_string(GetLastError()) + ")");
  return window;
}

void TMainForm::UnregisterWindowClass() { UnregisterClassW(kWindowClass, ModuleHandle()); }

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || !self->handle_) return DefWindowProcW(window, message, wParam, lParam);
  // An error in a handler must not unwind through the system's frames: it is shown instead.
  return HandleWindowErrors(window, [&] { return self->HandleMessage(message, wParam, lParam); },
                            [&] { return DefWindowProcW(window, message, wParam, lParam); });
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(handle_, message, wParam, lParam);
}

// Its own visibility flag, whatever the parent shows.
bool TMainForm::Visible() const { return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0; }

void TMainForm::Show() {
  if (Visible()) return;
  ShowWindow(handle_, SW_SHOWNA);
  FormShow();
}

void TMainForm::Hide() {
  if (!Visible()) return;
  FormHide();
  ShowWindow(handle_, SW_HIDE);
}

void TMainForm::SetParentWindow(HWND parent) { SetParent(handle_, parent); }

void TMainForm::SetBounds(int left, int top, int width, int height) {
  MoveWindow(handle_, left, top, width, height, TRUE);
}

// The operations below are filled in by the grid, the feed, posting and placement.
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
void TMainForm::SavePlacement() {}

}  // namespace zv
