// Errors in a window's message handling go to the operator in a message box, as the window
// framework does; they never unwind through the system's window procedure frames.
#pragma once

#include <windows.h>

#include <exception>

#include "core/trace/trace.h"

namespace zv {

// The caption of the plug-in's message boxes.
inline constexpr wchar_t kMessageBoxCaption[] = L"DX Tarvik";

// Shows the message (code page 1251) in a message box owned by the window's top-level window.
void ShowWindowError(HWND window, const char* message) noexcept;

// Runs `handle`; when it throws, shows the error and returns `fallback()`.
template <class Handle, class Fallback>
LRESULT HandleWindowErrors(HWND window, Handle&& handle, Fallback&& fallback) noexcept {
  try {
    return handle();
  } catch (const std::exception& e) {
    ShowWindowError(window, e.what());
  } catch (...) {
    ShowWindowError(window, "zedeveze: unknown error");
  }
  try {
    return fallback();
  } catch (...) {
    TraceCurrentError("window procedure");
    return 0;
  }
}

}  // namespace zv
