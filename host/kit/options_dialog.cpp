/*
 * Finds and drives a dialog on another thread. FindOptionsDialog scans one thread's top-level
 * windows for a visible standard dialog with the expected caption. OptionsDialog wraps that dialog
 * with helpers that read, type, click and press keys, and OptionsDialogDriver runs a script
 * against it on a thread of its own. Messages that need an answer go through SendMessageTimeoutW
 * with a 5-second limit, while key presses, clicks and closing are posted. The driver waits for
 * the dialog to appear, runs the script, and closes the dialog through its close box if the script
 * left it open.
 */
#include "options_dialog.h"

#include <cstring>
#include <cwchar>

#include "host_text.h"

namespace hostkit {

namespace {

// Compared with the caption as returned by OptionsDialog::Text, which is in code page 1251.
const char kOptionsCaption[] = "Настройки";

struct Search {
  HWND found = nullptr;
};

// Returning FALSE stops EnumThreadWindows at the first match; TRUE moves on to the next window.
BOOL CALLBACK MatchDialog(HWND window, LPARAM l) {
  wchar_t windowClass[16] = {};
  GetClassNameW(window, windowClass, 16);
  // "#32770" is the class of standard dialog boxes; hidden dialogs are skipped.
  if (std::wcscmp(windowClass, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  if (OptionsDialog::Text(window) != kOptionsCaption) return TRUE;
  reinterpret_cast<Search*>(l)->found = window;
  return FALSE;
}

}  // namespace

HWND FindOptionsDialog(DWORD thread) {
  Search search;
  EnumThreadWindows(thread, &MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> OptionsDialog::Controls() const {
  std::vector<HWND> controls;
  // Collects direct children only, in z-order.
  for (HWND c = GetWindow(window_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
  return controls;
}

std::string OptionsDialog::ClassOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  // The 64-character buffer truncates longer class names.
  return WideToCp1251(name);
}

std::string OptionsDialog::Text(HWND window) {
  wchar_t text[512] = {};
  // WM_GETTEXT, not GetWindowText: the window may belong to another thread.
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, nullptr);
  return WideToCp1251(text);
}

HWND OptionsDialog::Nth(const wchar_t* windowClass, int n) const {
  for (HWND c : Controls()) {
    wchar_t name[64] = {};
    GetClassNameW(c, name, 64);
    // n is decremented only for children of the wanted class, compared case-insensitively, so n =
    // 1 returns the second match.
    if (_wcsicmp(name, windowClass) == 0 && n-- == 0) return c;
  }
  return nullptr;
}

HWND OptionsDialog::Focus() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  // Focus is kept per thread, so this reads the dialog thread's GUI state; the result is null if
  // nothing there has focus.
  GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
  return info.hwndFocus;
}

LRESULT OptionsDialog::Send(HWND window, UINT message, WPARAM w, LPARAM l) const {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, w, l, SMTO_NORMAL, 5000, &result);
  // On timeout or failure, result stays 0.
  return static_cast<LRESULT>(result);
}

void OptionsDialog::Type(const std::string& text) const {
  // Each UTF-16 character goes to CountEdit as a WM_CHAR with a repeat count of 1.
  for (wchar_t ch : Cp1251ToWide(text)) Send(CountEdit(), WM_CHAR, ch, 1);
}

void OptionsDialog::PressKey(WORD virtualKey) const {
  HWND target = Focus();
  if (!target) target = window_;
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // lParam carries a repeat count of 1 and the scan code in bits 16 to 23; key-up also sets the
  // previous-state and transition bits (0xC0000000).
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
  PostMessageW(target, WM_KEYUP, virtualKey, 1 | (scan << 16) | 0xC0000000u);
}

void OptionsDialog::ClickArrow(bool up) const {
  HWND arrows = Arrows();
  RECT r = {};
  GetClientRect(arrows, &r);
  // Clicks the centre of the upper or lower quarter; for example, a 16-pixel-high control is
  // clicked at y 4 for up and y 12 for down.
  const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
  Send(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Send(arrows, WM_LBUTTONUP, 0, at);
}

bool OptionsDialog::SetClipboardText(const std::wstring& text) const {
  // A message-only window serves as clipboard owner and is destroyed after use.
  HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  bool done = false;
  if (OpenClipboard(owner)) {
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      std::memcpy(GlobalLock(data), text.c_str(), bytes);
      GlobalUnlock(data);
      done = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
      // After a successful SetClipboardData the system owns the memory; only on failure is it
      // freed here.
      if (!done) GlobalFree(data);
    }
    CloseClipboard();
  }
  if (owner) DestroyWindow(owner);
  return done;
}

void OptionsDialog::Click(HWND button) const { PostMessageW(button, BM_CLICK, 0, 0); }

void OptionsDialog::CloseBox() const { PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0); }

bool OptionsDialog::WaitClosed(DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  while (IsWindow(window_) && IsWindowVisible(window_)) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

OptionsDialogDriver::OptionsDialogDriver(DWORD uiThread, Script script, DWORD waitMs)
    : script_(std::move(script)), thread_([this, uiThread, waitMs] { Run(uiThread, waitMs); }) {}

// Joining in the destructor means the worker thread never outlives the driver.
OptionsDialogDriver::~OptionsDialogDriver() { Join(); }

void OptionsDialogDriver::Join() {
  if (thread_.joinable()) thread_.join();
}

void OptionsDialogDriver::Run(DWORD uiThread, DWORD waitMs) {
  const DWORD start = GetTickCount();
  HWND window = nullptr;
  while (!(window = FindOptionsDialog(uiThread))) {
    // Gives up after waitMs with found_ still false and the script never run.
    if (GetTickCount() - start > waitMs) return;
    Sleep(10);
  }
  found_ = true;
  OptionsDialog dialog(window);
  if (script_) script_(dialog);
  // Gives the script's own closing 200 ms, then posts the close box and waits with the default
  // timeout.
  if (!dialog.WaitClosed(200)) {
    dialog.CloseBox();
    dialog.WaitClosed();
  }
}

}  // namespace hostkit
