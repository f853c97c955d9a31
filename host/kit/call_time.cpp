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

// Ticks the calling thread spent in the maker's library (dariviv.dll), which the plug-in calls
// directly: a host-side module, so its time is the host's. Zero while the library is not loaded.
LONGLONG MakerLibraryTicks() {
  using Ticks = LONGLONG(__stdcall*)();
  HMODULE library = GetModuleHandleA("dariviv.dll");
  if (!library) return 0;
  auto ticks = reinterpret_cast<Ticks>(reinterpret_cast<void*>(GetProcAddress(library, "StandinCallTicks")));
  return ticks ? ticks() : 0;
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
  return static_cast<double>(t_total + MakerLibraryTicks()) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace hostkit
