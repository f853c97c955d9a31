#include "call_time.h"

#include <windows.h>

#include <algorithm>

namespace hostkit {

namespace {
thread_local int t_depth = 0;
thread_local LONGLONG t_start = 0;
thread_local LONGLONG t_total = 0;
thread_local LONGLONG t_calls = 0;

LONGLONG Now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

// Ticks one counter read takes (a system call under Wine, a third of a microsecond or more): of
// the two reads that time a call, about one read's length falls outside the measured span, so
// each timed call is credited with one read. The least of several batches, against a busy machine.
double ReadTicks() {
  static const double ticks = [] {
    constexpr int kBatch = 2000;
    double least = 0;
    for (int batch = 0; batch < 5; ++batch) {
      const LONGLONG start = Now();
      for (int i = 0; i < kBatch; ++i) Now();
      const double each = static_cast<double>(Now() - start) / (kBatch + 1);
      least = batch == 0 ? each : std::min(least, each);
    }
    return least;
  }();
  return ticks;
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
  if (--t_depth == 0) {
    t_total += Now() - t_start;
    ++t_calls;
  }
}

double HostCallTime::ThisThreadMs() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const double ticks = static_cast<double>(t_total + MakerLibraryTicks()) + static_cast<double>(t_calls) * ReadTicks();
  return ticks * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace hostkit
