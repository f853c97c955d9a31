#include "call_time.h"

#include <windows.h>

namespace hostkit {

namespace {
thread_local int t_depth = 0;
thread_local LONGLONG t_start = 0;
thread_local LONGLONG t_total = 0;

LONGLONG Now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}
}  // namespace

HostCallTime::HostCallTime() {
  if (t_depth++ == 0) t_start = Now();
}

HostCallTime::~HostCallTime() {
  if (--t_depth == 0) t_total += Now() - t_start;
}

double HostCallTime::ThisThreadMs() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(t_total) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace hostkit
