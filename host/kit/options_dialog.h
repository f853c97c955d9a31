// The plug-in's options dialog seen from the host's side while TambShowOptionsDialog runs on the
// host's user-interface thread: found among that thread's windows and worked through its controls
// from a thread of its own, as an operator would, so that a test or the stand-in host program can
// read and drive it without knowing the plug-in's code.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace hostkit {

// One open dialog. Its controls are told apart by their kind and order only: the order of the
// dialog's child windows is its tab order.
class OptionsDialog {
 public:
  explicit OptionsDialog(HWND window) : window_(window) {}

  HWND Window() const { return window_; }
  // The dialog's child windows in their order (top of the z-order first), with their classes.
  std::vector<HWND> Controls() const;
  static std::string ClassOf(HWND control);
  // Text of a window, code page 1251.
  static std::string Text(HWND window);

  HWND OkButton() const { return Nth(L"Button", 0); }
  HWND CancelButton() const { return Nth(L"Button", 1); }
  HWND Frame() const { return Nth(L"Button", 2); }
  HWND CountEdit() const { return Nth(L"Edit", 0); }     // Edit1
  HWND MinutesEdit() const { return Nth(L"Edit", 1); }   // Edit2
  HWND Arrows() const { return Nth(L"msctls_updown32", 0); }
  // The control holding the keyboard focus on the dialog's thread.
  HWND Focus() const;

  // Each character typed into the number of spots (WM_CHAR, code page 1251 text).
  void Type(const std::string& text) const;
  // Keys to the focused control, through the dialog's own message loop (Enter, Esc, Tab).
  void PressKey(WORD virtualKey) const;
  // One click on the upper or the lower arrow.
  void ClickArrow(bool up) const;
  // Puts UTF-16 text on the clipboard (false when it cannot be opened).
  bool SetClipboardText(const std::wstring& text) const;
  // Sends a message and waits for it to be handled.
  LRESULT Send(HWND window, UINT message, WPARAM w = 0, LPARAM l = 0) const;
  // Clicks a button; the click is handled after everything sent before.
  void Click(HWND button) const;
  // The close box of the caption (WM_SYSCOMMAND SC_CLOSE).
  void CloseBox() const;
  // Waits until the dialog window is gone.
  bool WaitClosed(DWORD timeoutMs = 5000) const;

 private:
  HWND Nth(const wchar_t* windowClass, int n) const;
  HWND window_;
};

// Waits on a thread of its own for the visible options dialog ("Настройки") of the thread
// `uiThread` and runs `script` with it; a dialog the script leaves open is cancelled through its
// close box, so the call that shows it always returns. The destructor waits for the script.
// Collect what the script sees and check it on the calling thread after the dialog has closed.
class OptionsDialogDriver {
 public:
  using Script = std::function<void(OptionsDialog&)>;

  OptionsDialogDriver(DWORD uiThread, Script script, DWORD waitMs = 10000);
  ~OptionsDialogDriver();
  OptionsDialogDriver(const OptionsDialogDriver&) = delete;
  OptionsDialogDriver& operator=(const OptionsDialogDriver&) = delete;

  // Whether the dialog appeared; waits for the script first.
  bool Found() {
    Join();
    return found_;
  }
  // Waits for the script to end.
  void Join();

 private:
  void Run(DWORD uiThread, DWORD waitMs);

  Script script_;
  bool found_ = false;
  std::thread thread_;
};

// The dialog of `thread` with the options caption, when one is visible.
HWND FindOptionsDialog(DWORD thread);

}  // namespace hostkit
