// Time spent inside the host's answers to the plug-in, per thread: the stand-in host's objects make
// one HostCallTime for the length of each call they answer (nested calls count once), so that a
// timing run can tell the plug-in's own time from the host's.
#pragma once

namespace hostkit {

class HostCallTime {
 public:
  HostCallTime();
  ~HostCallTime();
  HostCallTime(const HostCallTime&) = delete;
  HostCallTime& operator=(const HostCallTime&) = delete;

  // Milliseconds spent in host calls on the calling thread so far.
  static double ThisThreadMs();
};

}  // namespace hostkit
