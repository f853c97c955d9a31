/*
 * Gives the host a plain child window that fills its parent and only paints its class background.
 * The window class is registered on first use and unregistered when an object is destroyed.
 * FitToParent sizes the window to the parent, and UpdateRowCount and Repaint both mark the whole
 * window for repainting with its background erased.
 */
#include "spot_grid_object.h"

#include <stdexcept>
#include <string>

#include "dll/base/module_handle.h"

namespace zv {

namespace {
const wchar_t kGridClass[] = L"ZedevezeSpotGrid";

void RegisterGridClass() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  // A class already registered by an earlier object is reused as it is.
  if (GetClassInfoExW(ModuleHandle(), kGridClass, &wc)) return;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = ModuleHandle();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The system colour index plus one, so an erased background takes the window colour.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kGridClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw std::runtime_error("zedeveze: the grid window class could not be registered");
}
}  // namespace

SpotGridObject::SpotGridObject(HWND parent, void* dataSet) : dataSet_(dataSet) {
  RegisterGridClass();
  window_ = CreateWindowExW(0, kGridClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                            nullptr, ModuleHandle(), nullptr);
  if (!window_)
    throw std::runtime_error("zedeveze: the grid window could not be created (error " +
                             std::to_string(GetLastError()) + ")");
  // The window was created 0 × 0; a 400 × 300 parent client area makes it 400 × 300 at 0,0.
  FitToParent();
}

// The class goes with its last window, so that nothing of the module stays registered.
SpotGridObject::~SpotGridObject() {
  DestroyWindow(window_);
  UnregisterClassW(kGridClass, ModuleHandle());
}

void SpotGridObject::FitToParent() {
  RECT r = {};
  GetClientRect(GetParent(window_), &r);
  MoveWindow(window_, 0, 0, r.right - r.left, r.bottom - r.top, TRUE);
}

void SpotGridObject::UpdateRowCount() { InvalidateRect(window_, nullptr, TRUE); }

void SpotGridObject::Repaint() { InvalidateRect(window_, nullptr, TRUE); }

}  // namespace zv
