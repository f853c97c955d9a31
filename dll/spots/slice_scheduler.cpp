#include "slice_scheduler.h"

#include <utility>

#include "core/trace/trace.h"
#include "dll/base/module_keeper.h"

namespace zv {

namespace {

// The one scheduler running at a time (one spot window per loaded module) and its hook.
SliceScheduler* g_running = nullptr;
HHOOK g_hook = nullptr;

constexpr double kFirstCheckMs = 2.0;  // into a slice, before asking for waiting messages
constexpr double kCheckEveryMs = 2.0;
// The stand-in for the hook: slow, so that it seldom interrupts a slice (its tick waits as a timer).
constexpr UINT kWatchdogMs = 100;
constexpr UINT kWaiting = QS_INPUT | QS_PAINT | QS_TIMER | QS_HOTKEY;

double NowMs() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / perMs;
}

// Input, paint or timer messages wait in the thread's queue (the message being fetched, when
// given, left aside: a WM_PAINT fetched still counts until its handling paints).
bool OthersWaiting(const MSG* fetching = nullptr) {
  UINT waiting = HIWORD(GetQueueStatus(kWaiting));
  if (fetching && fetching->message == WM_PAINT) waiting &= ~QS_PAINT;
  return (waiting & kWaiting) != 0;
}

}  // namespace

SliceScheduler::SliceScheduler(HWND window, UINT message, UINT_PTR timerId)
    : window_(window), message_(message), timerId_(timerId) {}

SliceScheduler::~SliceScheduler() { Stop(); }

void SliceScheduler::Start(Slice slice, std::function<void()> ended) {
  Stop();
  slice_ = std::move(slice);
  ended_ = std::move(ended);
  if (!g_running) {
    if (!g_hook) g_hook = SetWindowsHookExW(WH_GETMESSAGE, &SliceScheduler::RetrievalHook, nullptr, GetCurrentThreadId());
    g_running = this;
  }
  SetTimer(window_, timerId_, kWatchdogMs, nullptr);
  RunSlice();
}

void SliceScheduler::Stop() noexcept {
  const bool wasRunning = Running();
  slice_ = nullptr;
  ended_ = nullptr;
  yielding_ = false;
  if (g_running == this) UnhookAll();
  if (wasRunning && window_) KillTimer(window_, timerId_);
}

bool SliceScheduler::HandleMessage(UINT message, WPARAM wParam) {
  if (message == WM_TIMER) {
    if (wParam != timerId_) return false;
    // The stand-in's tick: only a slice that still waits goes on.
    if (!yielding_) return true;
  } else if (message != message_) {
    return false;
  }
  // A slice already under way (the host pumped messages inside one of its answers) schedules the
  // next one itself when it ends.
  if (Running() && !inSlice_) {
    yielding_ = false;
    RunSlice();
  }
  return true;
}

void SliceScheduler::RunSlice() {
  for (;;) {
    const double start = NowMs();
    double nextCheck = start + kFirstCheckMs;
    bool waiting = false;  // found by a check in the slice: no need to ask again at its end
    const std::function<bool()> timeUp = [&] {
      const double now = NowMs();
      if (now - start >= kSliceMs) return true;
      if (now < nextCheck) return false;
      nextCheck = now + kCheckEveryMs;
      waiting = OthersWaiting();
      return waiting;
    };
    bool done = true;
    inSlice_ = true;
    try {
      const Slice slice = slice_;  // stays whole should the work be stopped inside it
      done = slice(timeUp);
    } catch (...) {
      TraceCurrentError("refresh: slice");  // the work ends; it keeps its own state
    }
    inSlice_ = false;
    if (done || !slice_) break;
    if (!NextSliceInPlace(waiting)) return;
  }
  std::function<void()> ended = std::move(ended_);
  Stop();
  if (ended) ended();
}

// With the queue empty the next slice runs at once, in place: a message posted to ourselves
// would come straight back, at the price of a trip through the queue per slice. Otherwise it
// comes after the waiting messages: input, paint and timers first (posted by the retrieval hook
// once the last of them is fetched, or at the stand-in timer's tick), anything else (a posted or
// a sent message) handled before the next slice posted now.
bool SliceScheduler::NextSliceInPlace(bool knownWaiting) {
  const UINT queued = knownWaiting ? kWaiting : HIWORD(GetQueueStatus(QS_ALLINPUT));
  if (!queued) return true;
  if (g_hook && g_running == this && (queued & kWaiting))
    yielding_ = true;
  else
    Continue();
  return false;
}

void SliceScheduler::Continue() {
  yielding_ = false;
  if (!PostMessageW(window_, message_, 0, 0)) yielding_ = true;  // the timer's tick goes on
}

void SliceScheduler::UnhookAll() noexcept {
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  g_running = nullptr;
}

LRESULT CALLBACK SliceScheduler::RetrievalHook(int code, WPARAM removal, LPARAM message) {
  UiPresence presence;
  SliceScheduler* self = g_running;
  const MSG* msg = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && removal == PM_REMOVE && self && self->yielding_ && !self->inSlice_ && msg &&
      !(msg->hwnd == self->window_ &&
        (msg->message == self->message_ || (msg->message == WM_TIMER && msg->wParam == self->timerId_))) &&
      !OthersWaiting(msg)) {
    // The last waiting message is being fetched: the next slice follows its handling.
    self->Continue();
  }
  return CallNextHookEx(nullptr, code, removal, message);
}

}  // namespace zv
