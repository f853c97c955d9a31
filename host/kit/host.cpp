/*
 * Builds and runs the host side the plug-in talks to: one window procedure shared by three window
 * classes, a hidden application window, and a main window holding an azimuth label, a two-part
 * status bar and child panels, plus the service objects whose addresses fill the context record.
 * The constructor captures its own thread as the user-interface thread, and RunOnUi posts work
 * from other threads to the application window, where WindowProc runs the work and frees it. The
 * panel list, settings, status, received spots and active objects are guarded by one mutex, and
 * window calls are made only after that lock is released. PumpUntil drains messages and waits at
 * most 20 ms between checks of its condition.
 */
#include "host.h"

#include <commctrl.h>

#include <chrono>
#include <cstring>

#include "host_text.h"

namespace hostkit {
namespace {

// Three classes are registered with the same window procedure, so WindowProc tells the windows
// apart by comparing handles with the Host's fields, not by class.
const wchar_t kAppClass[] = L"ZedevezeStandinApplication";
const wchar_t kMainClass[] = L"ZedevezeStandinMain";
const wchar_t kPanelClass[] = L"ZedevezeStandinPanel";
// Message id for work posted by RunOnUi; its lParam carries a heap std::function that WindowProc
// takes ownership of.
constexpr UINT kRunOnUiMessage = WM_APP + 1;
// Height of the azimuth strip at the top of the main window; panels start directly below it.
constexpr int kAzimuthHeight = 22;
// Timer id that lets WM_TIMER handling tell heartbeat ticks apart from other timers.
constexpr UINT_PTR kHeartbeatTimer = 0x4842;

void RegisterClasses() {
  // Registers only once per process, so later Hosts reuse the classes registered by the first.
  static bool done = false;
  if (done) return;
  // ICC_BAR_CLASSES makes the status bar class used in CreateWindows available.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = Host::WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // COLOR_BTNFACE + 1 follows the Win32 convention for passing a system colour as a class brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  for (const wchar_t* name : {kAppClass, kMainClass, kPanelClass}) {
    wc.lpszClassName = name;
    // The result is not checked; a failed registration shows up later as a null window from
    // CreateWindowExW.
    RegisterClassW(&wc);
  }
  done = true;
}

// Reads the Host pointer that CreateWindows stores in GWLP_USERDATA. It is null for messages sent
// during CreateWindowExW, before SetWindowLongPtrW runs, which is why WindowProc checks host
// before using it.
Host* HostOf(HWND window) { return reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

}  // namespace

// uiThread_ is the constructing thread; RunOnUi compares the calling thread against it to decide
// between running work at once and posting it.
Host::Host(HostSettings settings) : settings_(std::move(settings)), uiThread_(GetCurrentThreadId()) {
  if (settings_.dataPath.empty()) {
    // Default data folder next to the executable; a CreateDirectoryA failure, such as the folder
    // already existing, is ignored.
    settings_.dataPath = ProgramFolder() + "\\hostdata";
    CreateDirectoryA(settings_.dataPath.c_str(), nullptr);
  }
  CreateWindows();
  // Fills context_ once with all optional parts, so the record is complete even if Context is
  // never called again.
  Context();
}

Host::~Host() {
  MSG msg;  // work still posted to the user-interface thread is dropped with the windows
  // Removes only the RunOnUi messages addressed to the application window; each lParam is a heap
  // std::function that would otherwise never be freed.
  while (PeekMessageW(&msg, appWindow_, kRunOnUiMessage, kRunOnUiMessage, PM_REMOVE))
    delete reinterpret_cast<std::function<void()>*>(msg.lParam);
  // The main window goes first, and destroying it also destroys its child panels, status bar and
  // azimuth label.
  if (mainWindow_) DestroyWindow(mainWindow_);
  if (appWindow_) DestroyWindow(appWindow_);
}

void Host::CreateWindows() {
  RegisterClasses();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // A zero-sized popup that is never shown; it exists as the target of posted RunOnUi work.
  appWindow_ = CreateWindowExW(0, kAppClass, L"Stand-in host", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  SetWindowLongPtrW(appWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Copies the application window handle into the raw application object at
  // zv::kHostAppWindowOffset, so code that reads that object finds the handle there.
  std::memcpy(appObject_ + zv::kHostAppWindowOffset, &appWindow_, sizeof appWindow_);

  mainWindow_ = CreateWindowExW(0, kMainClass, L"Stand-in host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                40, 40, 960, 640, nullptr, nullptr, instance, nullptr);
  SetWindowLongPtrW(mainWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  mainFormCtl_.Attach(mainWindow_);
  HWND azimuth = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 200, kAzimuthHeight,
                                 mainWindow_, nullptr, instance, nullptr);
  azimuthCtl_.Attach(azimuth);
  statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, mainWindow_,
                               nullptr, instance, nullptr);
  // The first status part ends at 700 pixels and -1 stretches the second to the right edge;
  // ShowStatus writes the status text into part 0 and online or offline into part 1.
  int parts[] = {700, -1};
  SendMessageW(statusBar_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  // Made after the status bar and azimuth label exist, because CreatePanelWindow calls LayOut,
  // which measures both. As the first panel it leads Panels() and becomes the active panel.
  hostPanel_ = CreatePanelWindow("\xC6\xF3\xF0\xED\xE0\xEB", 0);  // the host's log panel
  // A shown top-level window costs about two seconds to destroy under Wine without a window
  // manager, so only a host that asks for it is put on screen; hidden, it is still active.
  if (settings_.showMainWindow) {
    ShowWindow(mainWindow_, SW_SHOW);
    UpdateWindow(mainWindow_);
  }
  // Activated even while hidden, so thread-active-window checks see the main window.
  ActivateMainWindow();
  // First paint of the status bar: empty text and offline.
  ShowStatus();
}

void Host::LayOut() {
  RECT client;
  GetClientRect(mainWindow_, &client);
  // Forwarding WM_SIZE makes the status bar move itself to the parent's bottom edge before its
  // height is read.
  SendMessageW(statusBar_, WM_SIZE, 0, 0);
  RECT bar = {};
  GetWindowRect(statusBar_, &bar);
  // Example: with a 600-pixel client height and a 20-pixel bar, each panel is placed at y 22 and
  // is 600 - 22 - 20 = 558 pixels tall.
  int barHeight = bar.bottom - bar.top;
  // Leaves a 4-pixel margin on each side of the azimuth label.
  MoveWindow(azimuthCtl_.Window(), 4, 0, client.right - 8, kAzimuthHeight, TRUE);
  // Panels() copies the handles under the lock; the moves happen unlocked because MoveWindow sends
  // WM_SIZE to each panel synchronously.
  std::vector<HWND> windows = Panels();
  for (HWND panel : windows)
    MoveWindow(panel, 0, kAzimuthHeight, client.right, client.bottom - kAzimuthHeight - barHeight, TRUE);
}

LRESULT CALLBACK Host::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  Host* host = HostOf(window);
  switch (message) {
    case kRunOnUiMessage: {
      // unique_ptr takes ownership, so the posted function is freed even if the work throws.
      std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(l));
      (*work)();
      return 0;
    }
    case WM_TIMER:
      // Only the main window's heartbeat timer is handled here; any other timer falls through to
      // DefWindowProcW.
      if (host && window == host->mainWindow_ && w == kHeartbeatTimer) {
        host->heartbeats_.push_back(CounterMs());
        if (host->heartbeatProbe_) {
          // Copying keeps the callable alive even if it calls SetHeartbeatProbe and overwrites
          // heartbeatProbe_ while it runs.
          const std::function<void()> probe = host->heartbeatProbe_;  // may replace itself
          probe();
        }
        return 0;
      }
      break;
    case WM_SIZE:
      // Lays out again on each resize of the main window; during CreateWindowExW host is still
      // null, so no layout runs before the children exist.
      if (host && window == host->mainWindow_) host->LayOut();
      break;
    case WM_CLOSE:
      if (host && window == host->mainWindow_) {
        // WM_CLOSE is swallowed, so the window stays; only QuitRequested turns true.
        host->quit_ = true;
        return 0;  // the program decides when to end
      }
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

// --- settings and the context record

HostSettings Host::Settings() const {
  std::lock_guard<std::mutex> hold(lock_);
  return settings_;
}

// A pointer to member selects one int field, for example CostUs(&HostSettings::lookupCostUs) reads
// lookupCostUs under the lock.
int Host::CostUs(int HostSettings::*cost) const {
  std::lock_guard<std::mutex> hold(lock_);
  return settings_.*cost;
}

// change runs with lock_ held, so it must not call any locking Host method: std::mutex is not
// recursive and would deadlock.
void Host::UpdateSettings(const std::function<void(HostSettings&)>& change) {
  std::lock_guard<std::mutex> hold(lock_);
  change(settings_);
}

zv::THostContext* Host::Context(ContextParts parts) {
  // Zeroing the record first leaves every entry not assigned below null, including optional
  // entries switched off in parts.
  context_ = zv::THostContext{};
  context_.Application = &application_;
  context_.Reference = &reference_;
  context_.Log = &logService_;
  context_.MainWindow = &mainWindowService_;
  // For example ContextParts{false, true, true} gives a record whose Panels entry is null while
  // Alerts and BandMap are set.
  context_.Panels = parts.panels ? &panelsService_ : nullptr;
  context_.Alerts = parts.alerts ? &alertsService_ : nullptr;
  context_.BandMap = parts.bandMap ? &bandMapService_ : nullptr;
  return &context_;
}

char Host::DecimalSeparator() const {
  // 0 means no separator was chosen, so the user locale decides.
  char chosen = Settings().decimalSeparator;
  if (chosen) return chosen;
  char text[8] = {};
  // GetLocaleInfoA counts the terminating null, so a result above 1 means at least one character
  // was returned; only its first byte is used.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text) > 1) return text[0];
  return '.';
}

// --- windows and panels

HWND Host::CreatePanelWindow(const std::string& caption, int32_t kind) {
  // The caption is converted from code page 1251; the panel is a hidden child of the main window
  // until ActivatePanel shows it.
  HWND window = CreateWindowExW(0, kPanelClass, Cp1251ToWide(caption).c_str(), WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                                0, 0, mainWindow_, nullptr, GetModuleHandleW(nullptr), nullptr);
  // On failure nothing is added to panels_.
  if (!window) return nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto ctl = std::make_unique<KitCtl>(*this, "Panel \"" + caption + "\"");
    ctl->Attach(window);
    panels_.push_back(Panel{window, caption, kind, std::move(ctl)});
  }
  // LayOut and ActivatePanel take lock_ themselves, so they run only after the scoped lock above
  // has ended.
  LayOut();
  ActivatePanel(window);  // a new panel is shown at once
  return window;
}

void Host::DestroyPanelWindow(HWND panel) {
  bool wasActive = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = panels_.begin(); it != panels_.end(); ++it) {
      if (it->window != panel) continue;
      // Erase is followed at once by break, so the loop never advances an invalidated iterator.
      retiredCtls_.push_back(std::move(it->ctl));
      panels_.erase(it);
      wasActive = activePanel_ == panel;
      break;
    }
  }
  // Runs even for a handle that was not in panels_; IsWindow skips handles that are already
  // destroyed.
  if (IsWindow(panel)) DestroyWindow(panel);
  // Falls back to the host's own panel; if that panel is the one removed, ActivatePanel finds
  // nothing and returns.
  if (wasActive) ActivatePanel(hostPanel_);
}

// Caller must hold lock_. The returned pointer points into panels_ and is invalidated by the next
// push_back or erase.
Host::Panel* Host::FindPanel(HWND window) {
  for (Panel& p : panels_)
    if (p.window == window) return &p;
  return nullptr;
}

HWND Host::ActivePanel() const {
  std::lock_guard<std::mutex> hold(lock_);
  return activePanel_;
}

std::vector<HWND> Host::Panels() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<HWND> windows;
  for (const Panel& p : panels_) windows.push_back(p.window);
  return windows;
}

std::string Host::PanelCaption(HWND panel) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (const Panel& p : panels_)
    if (p.window == panel) return p.caption;
  return std::string();
}

void Host::ActivatePanel(HWND panel) {
  std::vector<HWND> windows;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // For an unknown handle the active panel and visibility stay unchanged.
    if (!FindPanel(panel)) return;
    activePanel_ = panel;
    for (const Panel& p : panels_) windows.push_back(p.window);
  }
  // ShowWindow sends messages, so it runs outside the lock.
  for (HWND w : windows) ShowWindow(w, w == panel ? SW_SHOW : SW_HIDE);
}

void Host::ActivateMainWindow() {
  SetForegroundWindow(mainWindow_);
  SetActiveWindow(mainWindow_);
}

// The raw pointer outlives the lock; it stays valid while the Host lives because destroyed panels'
// controls are moved to retiredCtls_ instead of being freed.
KitCtl* Host::ActivePanelCtl() {
  std::lock_guard<std::mutex> hold(lock_);
  Panel* p = FindPanel(activePanel_);
  return p ? p->ctl.get() : nullptr;
}

KitCtl* Host::PanelCtl(HWND panel) {
  std::lock_guard<std::mutex> hold(lock_);
  Panel* p = FindPanel(panel);
  return p ? p->ctl.get() : nullptr;
}

// --- what the plug-in hands over

void Host::ShowStatus() {
  // Copies under the lock and sends after releasing it, since SB_SETTEXTW is processed
  // synchronously.
  std::wstring text, online;
  {
    std::lock_guard<std::mutex> hold(lock_);
    text = Cp1251ToWide(statusText_);
    online = online_ ? L"online" : L"offline";
  }
  SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(statusBar_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(online.c_str()));
}

void Host::SetStatus(const std::string& text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    statusText_ = text;
  }
  // May be called from any thread; the status bar is repainted on the user-interface thread,
  // immediately when already there.
  RunOnUi([this] { ShowStatus(); });
}

void Host::SetOnlineFlag(bool online) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    online_ = online;
  }
  RunOnUi([this] { ShowStatus(); });
}

std::string Host::StatusText() const {
  std::lock_guard<std::mutex> hold(lock_);
  return statusText_;
}

bool Host::Online() const {
  std::lock_guard<std::mutex> hold(lock_);
  return online_;
}

void Host::AddAlert(AlertSpot spot) {
  std::lock_guard<std::mutex> hold(lock_);
  alerts_.push_back(std::move(spot));
}

void Host::AddBandMapSpot(BandMapSpot spot) {
  std::lock_guard<std::mutex> hold(lock_);
  bandMapSpots_.push_back(std::move(spot));
}

void Host::ClearReceived() {
  std::lock_guard<std::mutex> hold(lock_);
  alerts_.clear();
  // shrink_to_fit also releases capacity, not just the elements.
  alerts_.shrink_to_fit();
  bandMapSpots_.clear();
  bandMapSpots_.shrink_to_fit();
}

std::vector<AlertSpot> Host::Alerts() const {
  std::lock_guard<std::mutex> hold(lock_);
  return alerts_;
}

std::vector<BandMapSpot> Host::BandMapSpots() const {
  std::lock_guard<std::mutex> hold(lock_);
  return bandMapSpots_;
}

// The flags choose which pointer to change, so either one can be set, including to null, without
// touching the other.
void Host::SetActiveObjects(void* table, void* grid, bool setTable, bool setGrid) {
  std::lock_guard<std::mutex> hold(lock_);
  if (setTable) activeTable_ = table;
  if (setGrid) activeGrid_ = grid;
}

zv::SpotTableApi* Host::ActiveDataSet() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<zv::SpotTableApi*>(activeTable_);
}

zv::SpotGridApi* Host::ActiveGrid() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<zv::SpotGridApi*>(activeGrid_);
}

std::vector<std::vector<std::string>> Host::ReadActiveTable(const std::vector<std::string>& fields) {
  std::vector<std::vector<std::string>> rows;
  zv::SpotTableApi* table = ActiveDataSet();
  if (!table) return rows;
  std::vector<zv::HostString> names;
  // Field names are converted to host strings once and reused for every row.
  for (const std::string& f : fields) names.emplace_back(f);
  // The count is read up front and the loop also stops when Next fails; for example, a count of 3
  // yields at most 3 rows.
  int32_t count = table->RecordCount();
  table->First();
  for (int32_t i = 0; i < count; ++i) {
    std::vector<std::string> row;
    for (const zv::HostString& name : names) {
      char* text = nullptr;  // the plug-in's output string, checked as every string it hands over
      table->RawFieldText(name.get(), &text);
      // HostText copies the text and notes a non-null zero-length string as a violation; the
      // plug-in's string is released only after the copy is made.
      row.push_back(HostText(text));
      zv::HostStrRelease(text);
    }
    rows.push_back(std::move(row));
    if (!table->Next()) break;
  }
  return rows;
}

// --- calls and references

void Host::Record(const std::string& method, const std::string& args, const std::string& result) {
  CallRecord r;
  r.method = method;
  r.args = args;
  r.result = result;
  // Recording the calling thread lets checks tell apart calls made on the user-interface thread
  // from calls made on others.
  r.thread = GetCurrentThreadId();
  log_.Add(std::move(r));
}

long Host::ExtraReferences() const {
  // The host holds one reference on each service, so excess is counted above 1; for example,
  // Application at 2 with all others at 1 gives 1.
  return (application_.RefCount() - 1) + (reference_.RefCount() - 1) + (logService_.RefCount() - 1) +
         (mainWindowService_.RefCount() - 1) + (panelsService_.RefCount() - 1) + (alertsService_.RefCount() - 1) +
         (bandMapService_.RefCount() - 1);
}

std::string Host::ReferenceCounts() const {
  std::string text;
  auto add = [&](const char* name, long refs) {
    // Entries are separated by single spaces, with no leading space.
    if (!text.empty()) text += ' ';
    text += std::string(name) + "=" + std::to_string(refs);
  };
  add(application_.Name(), application_.RefCount());
  add(reference_.Name(), reference_.RefCount());
  add(logService_.Name(), logService_.RefCount());
  add(mainWindowService_.Name(), mainWindowService_.RefCount());
  add(panelsService_.Name(), panelsService_.RefCount());
  add(alertsService_.Name(), alertsService_.RefCount());
  add(bandMapService_.Name(), bandMapService_.RefCount());
  return text;
}

// --- message loop

void Host::Pump(DWORD milliseconds) {
  // The condition is never met, so this pumps for the full time.
  PumpUntil([] { return false; }, milliseconds);
}

bool Host::PumpUntil(const std::function<bool()>& done, DWORD timeoutMilliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT sets quit_ and draining continues rather than ending the loop; the message is
      // already removed by PeekMessageW.
      if (msg.message == WM_QUIT) {
        quit_ = true;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // done is checked after each drain and before the deadline, so a condition met during the last
    // drain still counts as success.
    if (done()) return true;
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Waits until input arrives or for up to 20 ms; for example, with 7 ms left it waits at most 7
    // ms.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left < 20 ? left : 20), QS_ALLINPUT);
  }
}

void Host::StartHeartbeat(UINT periodMs) {
  // Room for 65536 ticks, so WM_TIMER handling does not reallocate for about 11 minutes at a 10 ms
  // period.
  heartbeats_.reserve(1 << 16);
  // SetTimer with the same window and id replaces a running heartbeat rather than adding a second
  // one.
  SetTimer(mainWindow_, kHeartbeatTimer, periodMs, nullptr);
}

void Host::StopHeartbeat() { KillTimer(mainWindow_, kHeartbeatTimer); }

double CounterMs() {
  // The frequency is read once, at the first call; local static initialisation is thread-safe.
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Example: with a frequency of 10,000,000 counts per second, perMs is 10000 and each count is
  // 0.1 microseconds.
  return static_cast<double>(now.QuadPart) / perMs;
}

void BusyFor(int microseconds) {
  if (microseconds <= 0) return;
  // Example: 1500 microseconds sets end 1.5 ms after the current counter time; the loop spins
  // without yielding.
  const double end = CounterMs() + microseconds / 1000.0;
  while (CounterMs() < end) {
  }
}

void Host::RunOnUi(std::function<void()> work) {
  // On the user-interface thread the work runs inline, before RunOnUi returns.
  if (GetCurrentThreadId() == uiThread_) {
    work();
    return;
  }
  auto* posted = new std::function<void()>(std::move(work));
  // If posting fails, the function is freed and the work never runs.
  if (!PostMessageW(appWindow_, kRunOnUiMessage, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  size_t slash = folder.find_last_of('\\');
  // A path with no backslash yields ".".
  return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

std::string MakeTempFolder(const std::string& prefix) {
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, temp);
  std::string base(temp, n);
  // GetTempPathA returns a trailing backslash; dropping it lets the joins below add exactly one.
  if (!base.empty() && base.back() == '\\') base.pop_back();
  // Names combine the process id, the tick count and the attempt number; a name collision tries
  // the next attempt, and any other error returns an empty string.
  for (unsigned attempt = 0;; ++attempt) {
    std::string folder = base + "\\" + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(GetTickCount()) + "-" + std::to_string(attempt);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::string();
  }
}

}  // namespace hostkit
