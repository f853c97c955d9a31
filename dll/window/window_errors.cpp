/*
 * Shows a message in an error box owned by the window's root window; a null message shows empty,
 * and any failure is only traced.
 */
#include "window_errors.h"

#include "dll/base/win_text.h"
#include "core/trace/trace.h"

namespace zv {

void ShowWindowError(HWND window, const char* message) noexcept {
  try {
    std::wstring text = Cp1251ToWide(message ? message : "");
    MessageBoxW(GetAncestor(window, GA_ROOT), text.c_str(), kMessageBoxCaption, MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing more can be shown.
    TraceCurrentError("error message box");
  }
}

}  // namespace zv
