#include "options_form.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/persist/options_values.h"
#include "dll/base/module_handle.h"
#include "dll/base/runtime_libs.h"
#include "dll/base/win_text.h"
#include "window_dpi.h"

namespace zv {

namespace {

// Texts, code page 1251.
const char kCaption[] = "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8";  // Настройки
const char kOkText[] = "\xCE\xCA";                               // ОК, Cyrillic letters
const char kCancelText[] = "\xCE\xF2\xEC\xE5\xED\xE0";           // Отмена
const char kLabel1Text[] =  // Количество загружаемых спотов:
    "\xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xE7\xE0\xE3\xF0\xF3\xE6\xE0\xE5\xEC\xFB\xF5 "
    "\xF1\xEF\xEE\xF2\xEE\xE2:";
const char kLabel2Text[] =  // Интервал обновления спотов, мин.:
    "\xC8\xED\xF2\xE5\xF0\xE2\xE0\xEB \xEE\xE1\xED\xEE\xE2\xEB\xE5\xED\xE8\xFF "
    "\xF1\xEF\xEE\xF2\xEE\xE2, \xEC\xE8\xED.:";
const wchar_t kFontName[] = L"MS Sans Serif";
constexpr WORD kFontPoints = 8;
constexpr int kFontDesignHeight = -11;  // 8 points at 96 DPI

constexpr int kClientWidth = 343;
constexpr int kClientHeight = 102;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// Control identifiers; the two buttons are the dialog's own OK and Cancel.
enum : int { kGroupBox1 = 101, kLabel1, kEdit1, kLabel2, kEdit2, kUpDown1 };

// The frame's place on the dialog: the controls inside it are placed relative to it.
constexpr POINT kFrame = {8, 8};
constexpr int kEditLeft = 208;  // of both edit boxes, inside the frame

// Result of the dialog when its handling failed; the error is passed on after it is gone.
constexpr INT_PTR kHandlingFailed = -2;

// Control characters that the edit box takes as editing commands, not as text: Ctrl+A, Ctrl+C,
// Ctrl+V, Ctrl+X, Ctrl+Z.
bool IsEditingCommand(WPARAM ch) { return ch == 0x01 || ch == 0x03 || ch == 0x16 || ch == 0x18 || ch == 0x1A; }

// The dialog template: the dialog alone, its controls are made in WM_INITDIALOG at their pixel
// positions. UTF-16 throughout, DWORD-aligned at the start (the vector's storage is).
std::vector<WORD> DialogTemplate() {
  std::vector<WORD> t;
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&](const std::wstring& s) {
    t.insert(t.end(), s.begin(), s.end());
    t.push_back(0);
  };
  dword(kDialogStyle);
  dword(WS_EX_DLGMODALFRAME);
  t.push_back(0);  // no controls in the template
  for (int i = 0; i < 4; ++i) t.push_back(0);  // x, y, cx, cy in dialog units: set in pixels later
  t.push_back(0);  // no menu
  t.push_back(0);  // the standard dialog class
  text(Cp1251ToWide(kCaption));
  t.push_back(kFontPoints);
  text(kFontName);
  return t;
}

class OptionsForm {
 public:
  explicit OptionsForm(OptionsFormValues& values) : values_(values) {}

  bool Run(HWND owner) {
    const std::vector<WORD> dialog = DialogTemplate();
    const INT_PTR result =
        DialogBoxIndirectParamW(ModuleHandle(), reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), owner,
                                &OptionsForm::DialogProc, reinterpret_cast<LPARAM>(this));
    if (ownFont_) DeleteObject(ownFont_);
    if (error_) std::rethrow_exception(error_);
    if (result == -1 || result == 0)
      throw std::runtime_error("zedeveze: the options dialog could not be shown (error " +
                               std::to_string(GetLastError()) + ")");
    if (result != IDOK) return false;
    values_ = confirmed_;
    return true;
  }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, l);
    auto* self = reinterpret_cast<OptionsForm*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    return self->Guarded(dialog, FALSE, [&] { return self->Handle(dialog, message, w, l); });
  }

  // Edit1's own window procedure in front of the edit box's.
  static LRESULT CALLBACK Edit1Proc(HWND edit, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<OptionsForm*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    if (!self) return DefWindowProcW(edit, message, w, l);
    return self->Guarded(GetParent(edit), 0, [&] { return self->HandleEdit1(edit, message, w, l); });
  }

  // An error must not unwind through the system's dialog frames: the dialog ends and the error
  // is passed on once DialogBox has returned.
  template <class F>
  LRESULT Guarded(HWND dialog, LRESULT fallback, F&& handle) noexcept {
    try {
      return handle();
    } catch (...) {
      if (!error_) error_ = std::current_exception();
      EndDialog(dialog, kHandlingFailed);
      return fallback;
    }
  }

  INT_PTR Handle(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case WM_INITDIALOG:
        Build(dialog);
        SetFocus(GetDlgItem(dialog, IDOK));  // the first control of the tab order
        return FALSE;
      case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
          Confirm(dialog);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {  // the button, Esc and the close box
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        }
        return FALSE;
      case WM_VSCROLL:  // UpDown1 moved (sent also when an arrow hits the end of the range)
        if (reinterpret_cast<HWND>(l) == GetDlgItem(dialog, kUpDown1)) {
          const int position = Minutes(dialog);
          if (position != values_.intervalMinutes) moved_ = true;
        }
        return FALSE;
      case WM_CTLCOLORSTATIC:  // the read-only Edit2 keeps the look of an edit box
        if (reinterpret_cast<HWND>(l) == GetDlgItem(dialog, kEdit2)) {
          HDC dc = reinterpret_cast<HDC>(w);
          SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
          SetBkColor(dc, GetSysColor(COLOR_WINDOW));
          return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
        }
        return FALSE;
    }
    return FALSE;
  }

  LRESULT HandleEdit1(HWND edit, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case WM_CHAR: {
        if (IsEditingCommand(w)) break;
        const char key = ReplaceIntegerChar(WideToCp1251(std::wstring(1, static_cast<wchar_t>(w)))[0]);
        if (key == '\0') return 0;  // the keystroke is dropped
        w = Cp1251ToWide(std::string(1, key))[0];
        break;
      }
      case WM_PASTE:
        PasteFiltered(edit);
        return 0;
      case WM_KEYDOWN:  // Shift+Insert pastes without a WM_PASTE in some edit boxes
        if (w == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
          PasteFiltered(edit);
          return 0;
        }
        break;
    }
    return CallWindowProcW(edit1Proc_, edit, message, w, l);
  }

  // The clipboard's text, each character through the key filter; what the filter drops and
  // every control character (line breaks, tabs) stay out.
  void PasteFiltered(HWND edit) {
    std::wstring clip;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(edit)) return;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        clip.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    std::string kept;
    for (char typed : WideToCp1251(clip)) {
      const char key = ReplaceIntegerChar(typed);
      if (static_cast<unsigned char>(key) >= 0x20) kept += key;
    }
    if (kept.empty()) return;
    const std::wstring text = Cp1251ToWide(kept);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  }

  int Minutes(HWND dialog) const {
    return static_cast<int>(SendDlgItemMessageW(dialog, kUpDown1, UDM_GETPOS32, 0, 0));
  }

  void Confirm(HWND dialog) {
    confirmed_.intervalMinutes = Minutes(dialog);
    confirmed_.intervalMoved = moved_;
    HWND edit = GetDlgItem(dialog, kEdit1);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit, &text[0], static_cast<int>(text.size()))));
    confirmed_.recordCountText = WideToCp1251(text);
  }

  // Makes the controls in the tab order (Button1, Button2, the frame, then inside it Edit1,
  // Edit2, UpDown1), sizes the dialog and centres it. Every measure below is the 96-DPI design's,
  // scaled to the dialog's DPI where the control is made.
  void Build(HWND dialog) {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    dpi_ = WindowDpi(dialog);
    MakeFont(dialog);

    Control(dialog, L"BUTTON", kOkText, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 280, 16, 57, 25, IDOK);
    Control(dialog, L"BUTTON", kCancelText, BS_PUSHBUTTON | WS_TABSTOP, 0, 280, 48, 57, 25, IDCANCEL);
    Control(dialog, L"BUTTON", "", BS_GROUPBOX | WS_GROUP, 0, kFrame.x, kFrame.y, 265, 89, kGroupBox1);
    Label(dialog, kLabel1Text, 8, 24, kLabel1);
    HWND edit1 = Control(dialog, L"EDIT", values_.recordCountText.c_str(), ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
                         WS_EX_CLIENTEDGE, kFrame.x + kEditLeft, kFrame.y + 16, 49, 21, kEdit1);
    Label(dialog, kLabel2Text, 8, 56, kLabel2);
    HWND edit2 = Control(dialog, L"EDIT", "1", ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_GROUP,
                         WS_EX_CLIENTEDGE, kFrame.x + kEditLeft, kFrame.y + 48, 33, 21, kEdit2);
    HWND upDown = Control(dialog, UPDOWN_CLASSW, "", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
                          kFrame.x + 241, kFrame.y + 48, 14, 21, kUpDown1);
    SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit2), 0);
    MoveWindow(upDown, Scaled(kFrame.x + 241), Scaled(kFrame.y + 48), Scaled(14), Scaled(21),
               FALSE);  // the buddy may have resized it
    SendMessageW(upDown, UDM_SETRANGE32, kIntervalMinutesMin, kIntervalMinutesMax);
    UDACCEL step = {0, 1};  // one minute a step, however long an arrow is held
    SendMessageW(upDown, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    SendMessageW(upDown, UDM_SETPOS32, 0, values_.intervalMinutes);
    SetWindowTextW(edit2, std::to_wstring(values_.intervalMinutes).c_str());

    SetWindowLongPtrW(edit1, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    edit1Proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit1, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OptionsForm::Edit1Proc)));
    PlaceOnScreen(dialog, Scaled(kClientWidth), Scaled(kClientHeight));
  }

  int Scaled(int designPixels) const { return ScaleToDpi(designPixels, dpi_); }

  // The dialog's font at the design's height scaled to the dialog's DPI. The dialog manager made
  // it from the template's points and the screen's DPI; where that height differs, a copy with
  // the scaled height is made, which the dialog owns.
  void MakeFont(HWND dialog) {
    font_ = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW lf = {};
    if (!font_ || !GetObjectW(font_, sizeof lf, &lf)) return;
    const LONG height = ScaleToDpi(kFontDesignHeight, dpi_);
    if (lf.lfHeight == height) return;
    lf.lfHeight = height;
    ownFont_ = CreateFontIndirectW(&lf);
    if (ownFont_) font_ = ownFont_;
  }

  // A control at its designed place and size on the dialog, scaled to the dialog's DPI.
  HWND Control(HWND dialog, const wchar_t* windowClass, const char* text, DWORD style, DWORD exStyle, int x,
               int y, int width, int height, int id) {
    return ControlAt(dialog, windowClass, text, style, exStyle, Scaled(x), Scaled(y), Scaled(width), Scaled(height),
                     id);
  }

  // A control at a place and size in the dialog's own pixels.
  HWND ControlAt(HWND dialog, const wchar_t* windowClass, const char* text, DWORD style, DWORD exStyle, int x,
                 int y, int width, int height, int id) {
    HWND control = CreateWindowExW(exStyle, windowClass, Cp1251ToWide(text).c_str(), WS_CHILD | WS_VISIBLE | style, x,
                                   y, width, height, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   ModuleHandle(), nullptr);
    if (!control)
      throw std::runtime_error("zedeveze: a control of the options dialog could not be made (error " +
                               std::to_string(GetLastError()) + ")");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  }

  // A label inside the frame, as large as its text but never reaching into the edit box on its
  // right: a substitute font wider than the dialog's own is cut at the edit box, on one line.
  void Label(HWND dialog, const char* text, int x, int y, int id) {
    const std::wstring wide = Cp1251ToWide(text);
    SIZE size = {};
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font_);
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    const int left = Scaled(kFrame.x + x);
    const int room = Scaled(kFrame.x + kEditLeft) - Scaled(2) - left;
    ControlAt(dialog, L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, left, Scaled(kFrame.y + y),
              std::min<int>(size.cx, room), size.cy, id);
  }

  // The client area of the given size, centred on the monitor of the owner (the primary one
  // without an owner).
  static void PlaceOnScreen(HWND dialog, int clientWidth, int clientHeight) {
    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    SetWindowPos(dialog, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  OptionsFormValues& values_;
  OptionsFormValues confirmed_;
  bool moved_ = false;
  UINT dpi_ = kDesignDpi;
  HFONT font_ = nullptr;
  HFONT ownFont_ = nullptr;  // made for a DPI other than the template font's, deleted after the dialog
  WNDPROC edit1Proc_ = nullptr;
  std::exception_ptr error_;
};

}  // namespace

bool ShowOptionsForm(HWND parent, OptionsFormValues& values) {
  HWND owner = parent && IsWindow(parent) ? GetAncestor(parent, GA_ROOT) : nullptr;
  // The owner is active again after the dialog, however it ended (the dialog box has enabled it).
  struct Reactivate {
    HWND owner;
    ~Reactivate() {
      if (owner && IsWindow(owner) && IsWindowEnabled(owner)) SetActiveWindow(owner);
    }
  } reactivate{owner};
  OptionsForm form(values);
  return form.Run(owner);
}

}  // namespace zv
