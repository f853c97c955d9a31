// The spot window's timer rules on a window of the test: when the first tick comes after a
// change made one second into a running two-second timer.
#include "dll/window/window_timer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using zv::WindowTimer;

namespace {

std::vector<DWORD>* g_ticks = nullptr;

LRESULT CALLBACK TickWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER && g_ticks) g_ticks->push_back(GetTickCount());
  return DefWindowProcW(window, message, w, l);
}

class TimerWindow {
 public:
  TimerWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TickWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZedevezeTimerTest";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    g_ticks = &ticks_;
  }
  ~TimerWindow() {
    g_ticks = nullptr;
    DestroyWindow(window_);
  }
  HWND Handle() const { return window_; }
  const std::vector<DWORD>& Ticks() const { return ticks_; }

  // Dispatches this thread's messages for `ms` milliseconds, or until the window has had
  // `ticks` ticks when that is given.
  void Pump(DWORD ms, size_t ticks = SIZE_MAX) {
    const DWORD end = GetTickCount() + ms;
    while (ticks_.size() < ticks) {
      const LONG left = static_cast<LONG>(end - GetTickCount());
      if (left <= 0) return;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  }

 private:
  HWND window_;
  std::vector<DWORD> ticks_;
};

TEST(WindowTimer, FirstTickAfterAChangeToARunningTimer) {
  struct Case {
    const char* what;
    std::function<void(WindowTimer&)> change;  // 1000 ms after the timer was enabled at 2000 ms
    DWORD earliest, latest;                    // of the first tick, from the start
  } cases[] = {
      {"nothing changed", [](WindowTimer&) {}, 1900, 2800},
      {"enabled a second time: the rhythm stays", [](WindowTimer& t) { t.SetEnabled(true); }, 1900, 2800},
      {"the same interval given again: the rhythm stays", [](WindowTimer& t) { t.SetInterval(2000); }, 1900, 2800},
      {"a new interval counts from the change", [](WindowTimer& t) { t.SetInterval(2500); }, 3400, 4300},
      {"interval 0 never ticks", [](WindowTimer& t) { t.SetInterval(0); }, MAXDWORD, MAXDWORD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimerWindow window;
    WindowTimer timer(1, 2000);
    timer.Bind(window.Handle());
    const DWORD start = GetTickCount();
    timer.SetEnabled(true);
    window.Pump(1000);
    c.change(timer);
    // Until the first tick, or past the latest moment it may come.
    window.Pump(c.latest == MAXDWORD ? 3500 : c.latest + 200 - (GetTickCount() - start), 1);
    if (c.earliest == MAXDWORD) {
      EXPECT_TRUE(window.Ticks().empty());
      continue;
    }
    ASSERT_FALSE(window.Ticks().empty());
    const DWORD first = window.Ticks()[0] - start;
    EXPECT_GE(first, c.earliest);
    EXPECT_LE(first, c.latest);
  }
}

// Interval 0 never ticks however long it is enabled; given an interval it starts from then.
TEST(WindowTimer, IntervalZeroNeverTicksUntilItIsGivenOne) {
  TimerWindow window;
  WindowTimer timer(1, 0);
  timer.Bind(window.Handle());
  timer.SetEnabled(true);
  timer.SetEnabled(true);
  window.Pump(1500);
  EXPECT_TRUE(window.Ticks().empty());
  const DWORD given = GetTickCount();
  timer.SetInterval(500);
  window.Pump(1300);
  ASSERT_EQ(1u, window.Ticks().size()) << "500 ms count as a second";
  EXPECT_GE(window.Ticks()[0] - given, 900u);
  timer.SetEnabled(false);
  window.Pump(1200);
  EXPECT_EQ(1u, window.Ticks().size());
}

}  // namespace
