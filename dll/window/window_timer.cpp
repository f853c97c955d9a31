/*
 * Keeps the timer's enabled flag and interval, and restarts or kills the system timer only when
 * one of them changes; nothing reaches the system before a window is bound.
 */
#include "window_timer.h"

namespace zv {

void WindowTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Rearm();
}

void WindowTimer::SetInterval(uint32_t milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  if (enabled_) Rearm();
}

void WindowTimer::Rearm() {
  if (!window_) return;
  if (enabled_ && interval_ != 0)
    SetTimer(window_, id_, interval_ < kShortestPeriod ? kShortestPeriod : interval_, nullptr);
  else
    KillTimer(window_, id_);
}

}  // namespace zv
