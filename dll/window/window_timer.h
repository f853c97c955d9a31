// A window's timer with the rules of the window framework's timer component: it is enabled or
// not and has an interval in milliseconds, and it sends WM_TIMER with its id to the window only
// while it is enabled with an interval other than 0.
// - Enabling an enabled timer, or giving it the interval it already has, leaves its rhythm alone.
// - A new interval of a running timer counts from the moment it is given.
// - Any interval from 1 to 999 ms ticks once a second, so that a hand-edited settings file cannot
//   turn the spot feed into a flood of requests (the system's own minimum would be 10 ms).
#pragma once

#include <windows.h>

#include <cstdint>

namespace zv {

class WindowTimer {
 public:
  static constexpr uint32_t kShortestPeriod = 1000;

  WindowTimer(UINT_PTR id, uint32_t interval) : id_(id), interval_(interval) {}

  // The window that receives the ticks; set once, before the timer is enabled.
  void Bind(HWND window) { window_ = window; }
  UINT_PTR Id() const { return id_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t milliseconds);

 private:
  // Starts the system timer anew (counting from now) or kills it, by the current state.
  void Rearm();

  HWND window_ = nullptr;
  UINT_PTR id_;
  uint32_t interval_;
  bool enabled_ = false;
};

}  // namespace zv
