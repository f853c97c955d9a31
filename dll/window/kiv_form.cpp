#include "kiv_form.h"

#include <atomic>
#include <map>
#include <vector>

#include "core/persist/integer_list.h"
#include "core/persist/snap.h"
#include "dll/base/module_handle.h"
#include "dll/base/module_keeper.h"
#include "dll/persist/form_placement.h"
#include "dll/base/process_path.h"
#include "core/trace/trace.h"

namespace zv {

const char kFormClosedText[] = "{51D535AA-7381-439F-94C6-245C770E2E20}";
const wchar_t kFormMarker[] = L"{C6CA4384-D3FB-4E41-BA2C-DFF64D0A0ED4}";

namespace {

std::function<HWND()> g_mainWindowSource;
std::function<std::string()> g_exeFileNameSource;
// Windows alive per registered class: a class is unregistered once its last window is gone, so
// an unloaded module never leaves a class whose window procedure points into freed code.
std::map<std::wstring, int> g_classUsers;
// Whether the module is being unloaded on a thread that does not own the windows (from then on
// the procedure only hands messages to DefWindowProc).
std::atomic<bool> g_abandoned{false};

UINT PrivateMessage(const wchar_t* name) { return RegisterWindowMessageW(name); }
UINT ReleaseMessage() {
  static const UINT m = PrivateMessage(L"ZedevezeKivFormRelease");
  return m;
}
UINT ApplyStateMessage() {
  static const UINT m = PrivateMessage(L"ZedevezeKivFormApplyState");
  return m;
}

int ShowCommandFor(int state) {
  return state == kStateMaximized ? SW_MAXIMIZE
         : state == kStateMinimized ? SW_MINIMIZE : SW_RESTORE;
}

}  // namespace

// The window as the placement rules see it.
class KivFormAccess : public PlacementWindow {
 public:
  explicit KivFormAccess(TKivForm& form) : form_(form) {}
  int BorderStyle() const override { return form_.BorderStyle; }
  int ScreenWidth() const override { return GetSystemMetrics(SM_CXSCREEN); }
  int ScreenHeight() const override { return GetSystemMetrics(SM_CYSCREEN); }
  void SetWindowState(int state) override { form_.SetWindowState(state); }
  void SetLeft(int value) override { form_.SetLeft(value); }
  void SetTop(int value) override { form_.SetTop(value); }
  void SetWidth(int value) override { form_.SetWidth(value); }
  void SetHeight(int value) override { form_.SetHeight(value); }
  void SetTag(int32_t value) override { form_.Tag = value; }

 private:
  TKivForm& form_;
};

TKivForm::TKivForm() = default;

TKivForm::~TKivForm() {
  if (hwnd_) DestroyWindow(hwnd_);
  UnregisterUnusedClasses();
}

void TKivForm::UnregisterUnusedClasses() {
  for (auto it = g_classUsers.begin(); it != g_classUsers.end();) {
    if (it->second == 0 && UnregisterClassW(it->first.c_str(), ModuleHandle()))
      it = g_classUsers.erase(it);
    else
      ++it;
  }
}

namespace {

// Whether `address` lies in this module's image.
bool InThisModule(const void* address) {
  MEMORY_BASIC_INFORMATION info = {};
  return VirtualQuery(address, &info, sizeof info) && info.AllocationBase == ModuleHandle();
}

// Hands `window` to DefWindowProc when its procedure is this module's code.
BOOL CALLBACK MakeInert(HWND window, LPARAM) {
  const LONG_PTR procedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
  if (procedure && InThisModule(reinterpret_cast<const void*>(procedure)))
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  return TRUE;
}

// Waits until the owner thread of `window` is out of this module's window procedure: no call
// under way, and then either the thread answers a sent message (it is back in a message loop,
// past the procedure's last instructions) or, when it does not answer at once (busy elsewhere,
// perhaps waiting for the loader this thread holds), a moment later still no call. Bounded: a
// call that does not end is waited for no longer than the limit.
void WaitForOwnerThreadToLeave(HWND window) {
  constexpr DWORD kLimitMs = 3000;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kLimitMs) {
    if (UiPresence::Count() == 0) {
      DWORD_PTR answer = 0;
      if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 100, &answer) && UiPresence::Count() == 0) return;
      Sleep(20);
      if (UiPresence::Count() == 0) return;
    }
    Sleep(10);
  }
}

}  // namespace

bool TKivForm::AbandonToOwnerThread() noexcept {
  const HWND window = hwnd_;
  if (!window || !IsWindow(window) || GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
    return false;
  g_abandoned = true;
  MakeInert(window, 0);
  EnumChildWindows(window, &MakeInert, 0);
  WaitForOwnerThreadToLeave(window);
  PostMessageW(window, WM_CLOSE, 0, 0);  // DefWindowProc destroys it, children included
  return true;
}

void TKivForm::SetMainWindowSource(std::function<HWND()> source) { g_mainWindowSource = std::move(source); }
void TKivForm::SetExeFileNameSource(std::function<std::string()> source) {
  g_exeFileNameSource = std::move(source);
}
void TKivForm::SetStorage(SettingsStorage* storage) { SetPlacementStorage(storage); }

bool TKivForm::Create(HWND parent, DWORD style, DWORD exStyle, int left, int top, int width, int height) {
  if (hwnd_) return false;
  const HINSTANCE instance = ModuleHandle();
  className_ = ClassName();
  if (g_classUsers[className_] == 0) {
    if (!ReplaceStaleClass(className_.c_str(), instance)) return false;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TKivForm::StaticWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className_.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  }
  // The window counts as a user of its class from WM_NCCREATE to WM_NCDESTROY.
  if (!CreateWindowExW(exStyle, className_.c_str(), L"", style, left, top, width, height, parent,
                       nullptr, instance, this)) {
    UnregisterUnusedClasses();
    return false;
  }
  SetPropW(hwnd_, kFormMarker, reinterpret_cast<HANDLE>(1));
  ApplyBlend();
  FormCreate();
  CreationStep();
  return hwnd_ != nullptr;
}

void TKivForm::CreationStep() {
  PlacementEnabled = !PlacementFileName.empty();
  if (!PlacementEnabled) return;
  if (!UseExactFileName) {
    const std::string exe = g_exeFileNameSource ? g_exeFileNameSource() : ProcessExeFileName();
    PlacementFileName = ComposePlacementFileName(PlacementFileName, exe, Name);
  }
  LoadPlacement();
}

// A class of this name may be left from an earlier load of the module whose windows were
// abandoned (AbandonToOwnerThread): it is registered anew unless its procedure is this one.
// False when a window of the stale class still exists.
bool TKivForm::ReplaceStaleClass(const wchar_t* name, HINSTANCE instance) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(instance, name, &existing) || existing.lpfnWndProc == &TKivForm::StaticWndProc) return true;
  return UnregisterClassW(name, instance) != 0;
}

TKivForm::ProcedureCall::ProcedureCall() noexcept { UiPresence::Enter(); }
TKivForm::ProcedureCall::~ProcedureCall() { UiPresence::Leave(); }
bool TKivForm::Abandoned() noexcept { return g_abandoned; }

LRESULT CALLBACK TKivForm::StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ProcedureCall running;
  if (g_abandoned) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TKivForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
    ++g_classUsers[self->className_];
  }
  auto* self = reinterpret_cast<TKivForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = self->WndProc(message, wParam, lParam);
  } catch (...) {
    // Last guard: nothing unwinds through the system's frames. A subclass shows its errors
    // by catching them in its own WndProc.
    TraceCurrentError("window procedure");
    result = DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(hwnd, kFormMarker);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    --g_classUsers[self->className_];  // unregistered once the window is gone for good
    if (self->released_) self->Released();
  }
  return result;
}

LRESULT TKivForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING:
      HandlePositionChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_SHOWWINDOW:
      if (wParam && pendingState_ >= 0) PostMessageW(hwnd_, ApplyStateMessage(), 0, 0);
      break;
    default:
      if (message == ReleaseMessage()) {
        DestroyWindow(hwnd_);  // `this` may be gone after this (Released)
        UnregisterUnusedClasses();
        return 0;
      }
      if (message == ApplyStateMessage()) {
        if (pendingState_ >= 0) SetWindowState(pendingState_);
        return 0;
      }
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void TKivForm::Close() {
  if (!hwnd_ || released_) return;
  FormClose();
  if (PlacementEnabled && !SkipSaveOnClose) SavePlacement();
  const HWND mainWindow = g_mainWindowSource ? g_mainWindowSource() : nullptr;
  if (Modal || !ReleaseOnClose || mainWindow == hwnd_) {
    ShowWindow(hwnd_, SW_HIDE);  // the framework's default close action
    return;
  }
  if (mainWindow)
    SendMessageA(mainWindow, WM_FORM_CLOSED, reinterpret_cast<WPARAM>(kFormClosedText),
                 reinterpret_cast<LPARAM>(hwnd_));
  // Destroyed once the messages already queued have been handled.
  released_ = true;
  PostMessageW(hwnd_, ReleaseMessage(), 0, 0);
}

void TKivForm::DoVisibleChange(bool visible) {
  if (OnVisibleChange) OnVisibleChange(*this, visible);
}

void TKivForm::HandlePositionChanging(WINDOWPOS& pos) {
  if (pos.flags & SWP_SHOWWINDOW) DoVisibleChange(true);
  if (pos.flags & SWP_HIDEWINDOW) DoVisibleChange(false);
  if (!ScreenSnap) return;
  const bool visible = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
  if ((pos.x != 0 || pos.y != 0) && visible) SnapToMarkedWindows(pos);
  // The work area's edges, for windows on the desktop.
  if (!(GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) && !(pos.flags & SWP_NOMOVE)) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info)) {
      SnapRequest q{pos.x, pos.y, pos.cx, pos.cy};
      if (pos.flags & SWP_NOSIZE) q.cx = Width(), q.cy = Height();
      const RECT& w = info.rcWork;
      SnapToWorkArea({w.left, w.top, w.right, w.bottom}, SnapBuffer, q);
      pos.x = q.x;
      pos.y = q.y;
    }
  }
}

static BOOL CALLBACK CollectMarkedWindow(HWND hwnd, LPARAM list) {
  if (GetPropW(hwnd, kFormMarker) == reinterpret_cast<HANDLE>(1))
    reinterpret_cast<TIntegerList*>(list)->Add(static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd)));
  return TRUE;
}

void TKivForm::SnapToMarkedWindows(WINDOWPOS& pos) {
  TIntegerList marked;
  EnumWindows(&CollectMarkedWindow, reinterpret_cast<LPARAM>(&marked));
  std::vector<SnapRect> rects;
  int self = -1;
  for (int i = 0; i < marked.Count(); ++i) {
    const HWND other = reinterpret_cast<HWND>(static_cast<intptr_t>(marked.Items(i)));
    RECT r = {};
    GetWindowRect(other, &r);
    if (other == hwnd_) self = static_cast<int>(rects.size());
    rects.push_back({r.left, r.top, r.right, r.bottom});
  }
  const SnapForm form{Left(), Top(), Width(), Height(), SnapBuffer,
                               IsSizeableBorder(BorderStyle)};
  SnapRequest q{pos.x, pos.y, pos.cx, pos.cy};
  SnapToWindows(rects, self, form, q);
  pos.x = q.x;
  pos.y = q.y;
  pos.cx = q.cx;
  pos.cy = q.cy;
}

RECT TKivForm::RectInParent() const {
  RECT r = {};
  if (!hwnd_) return r;
  GetWindowRect(hwnd_, &r);
  const HWND parent = GetParent(hwnd_);
  if (parent && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int TKivForm::Left() const { return RectInParent().left; }
int TKivForm::Top() const { return RectInParent().top; }
int TKivForm::Width() const {
  const RECT r = RectInParent();
  return r.right - r.left;
}
int TKivForm::Height() const {
  const RECT r = RectInParent();
  return r.bottom - r.top;
}

static void MoveTo(HWND hwnd, int x, int y) {
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
static void SizeTo(HWND hwnd, int cx, int cy) {
  SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TKivForm::SetLeft(int value) {
  if (hwnd_) MoveTo(hwnd_, value, Top());
}
void TKivForm::SetTop(int value) {
  if (hwnd_) MoveTo(hwnd_, Left(), value);
}
void TKivForm::SetWidth(int value) {
  if (hwnd_) SizeTo(hwnd_, value, Height());
}
void TKivForm::SetHeight(int value) {
  if (hwnd_) SizeTo(hwnd_, Width(), value);
}

int TKivForm::WindowState() const {
  if (!hwnd_) return kStateNormal;
  if (pendingState_ >= 0 && !IsWindowVisible(hwnd_)) return pendingState_;
  if (IsIconic(hwnd_)) return kStateMinimized;
  if (IsZoomed(hwnd_)) return kStateMaximized;
  return kStateNormal;
}

void TKivForm::SetWindowState(int state) {
  if (!hwnd_ || state < kStateNormal || state > kStateMaximized) return;
  if (!(GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE)) {
    pendingState_ = state;  // showing it now would show the window
    return;
  }
  pendingState_ = -1;
  // A normal window stays as it is (restoring it would activate it).
  if (state == kStateNormal && !IsIconic(hwnd_) && !IsZoomed(hwnd_)) return;
  ShowWindow(hwnd_, ShowCommandFor(state));
}

void TKivForm::SetAlphaBlend(bool on) {
  alphaBlend_ = on;
  ApplyBlend();
}

void TKivForm::SetBlendValue(uint8_t value) {
  blendValue_ = value;
  ApplyBlend();
}

void TKivForm::ApplyBlend() {
  if (!hwnd_) return;
  const LONG exStyle = GetWindowLongW(hwnd_, GWL_EXSTYLE);
  if (alphaBlend_) {
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongW(hwnd_, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, 0, blendValue_, LWA_ALPHA);
  } else if (layeredByBlend_ && (exStyle & WS_EX_LAYERED)) {
    SetWindowLongW(hwnd_, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
  }
  layeredByBlend_ = alphaBlend_;
}

void TKivForm::ListProperties(PropertyList& out) {
  PropertyInfo blend;
  blend.name = "_BlendValue";
  blend.kind = PropKind::UInt8;
  blend.read = [this] {
    PropValue v;
    v.ordinal = BlendValue();
    return v;
  };
  blend.write = [this](const PropValue& v) { SetBlendValue(static_cast<uint8_t>(v.ordinal)); };
  out.Add(std::move(blend));
}

void TKivForm::LoadPlacement() {
  KivFormAccess window(*this);
  LoadPlacementFile(PlacementFileName, window, Properties());
}

void TKivForm::SavePlacement() {
  SavePlacementFile(PlacementFileName, {Left(), Top(), Width(), Height(), WindowState(), Tag}, Properties());
}

}  // namespace zv
