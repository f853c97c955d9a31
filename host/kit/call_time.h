// Time spent inside the host's answers to the plug-in, per thread: the stand-in host's objects make
// one HostCallTime for the length of each call they answer (nested calls count once), so that a
// timing run can tell the plug-in's own time from the host's. The time the plug-in spends in the
// maker's library (dariviv.dll, a host-side module it calls directly) counts as the host's too, and
// so does the timing's own cost: each timed call is credited with one read of the counter.
#pragma once

namespace hostkit {

struct ThreadTimes;

class HostCallTime {
 public:
  HostCallTime();
  ~HostCallTime();
  HostCallTime(const HostCallTime&) = delete;
  HostCallTime& operator=(const HostCallTime&) = delete;

  // Milliseconds spent in host calls and in the maker's library on the calling thread so far.
  static double ThisThreadMs();

 private:
  long long start_;
  ThreadTimes* times_;
};

}  // namespace hostkit
