// The DPI the plug-in's windows are shown at, and their sizes scaled to it. Every window is laid
// out for 96 dots per inch, the design resolution; at another DPI each position, size and fixed
// drawing measure is the designed one times DPI/96, rounded as MulDiv rounds.
#pragma once

#include <windows.h>

namespace zv {

constexpr UINT kDesignDpi = 96;

// The window's DPI where the system reports one per window (GetDpiForWindow, looked up at run
// time: systems without it still load the plug-in), else the screen's (LOGPIXELSY); with no
// window, the screen's. Never 0.
UINT WindowDpi(HWND window);

// A length of the 96-DPI design at `dpi`.
inline int ScaleToDpi(int designPixels, UINT dpi) { return MulDiv(designPixels, static_cast<int>(dpi), kDesignDpi); }

}  // namespace zv
