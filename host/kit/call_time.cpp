#include "call_time.h"

#include <windows.h>

#include <algorithm>

namespace hostkit {

struct ThreadTimes {
  int depth = 0;
  LONGLONG start = 0;
  LONGLONG total = 0;
  LONGLONG calls = 0;
};

namespace {
thread_local ThreadTimes t_times;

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

// The counter is read first on the way in and last on the way out: finding the thread's record
// (thread_local in this runtime is a library call, slower than the counter) is then inside the
// span, the host's time, and not counted as the plug-in's.
HostCallTime::HostCallTime() : start_(Now()), times_(&t_times) {
  if (times_->depth++ == 0) times_->start = start_;
}

HostCallTime::~HostCallTime() {
  if (--times_->depth == 0) {
    ++times_->calls;
    times_->total += Now() - times_->start;
  }
}

double HostCallTime::ThisThreadMs() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const double ticks = static_cast<double>(t_times.total + MakerLibraryTicks()) +
                       static_cast<double>(t_times.calls) * ReadTicks();
  return ticks * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace hostkit
