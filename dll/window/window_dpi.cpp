/*
 * Finds the DPI a window is shown at: the per-window system call, looked up once in user32 at run
 * time, when it exists and answers non-zero, else the screen's vertical DPI.
 */
#include "window_dpi.h"

namespace zv {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn GetDpiForWindowEntry() {
  static const GetDpiForWindowFn entry = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<GetDpiForWindowFn>(
                        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                  : nullptr;
  }();
  return entry;
}

UINT ScreenDpi() {
  HDC dc = GetDC(nullptr);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  // A failed screen query (no device context, or a reading of 0) falls back to 96, so the result
  // is never 0.
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

UINT WindowDpi(HWND window) {
  if (window) {
    if (GetDpiForWindowFn entry = GetDpiForWindowEntry()) {
      if (const UINT dpi = entry(window)) return dpi;
    }
  }
  return ScreenDpi();
}

}  // namespace zv
