// The host's services as the plug-in reaches them: the context record read afresh at each use,
// a counted reference held for the life of the returned holder.
#pragma once

#include <stdexcept>
#include <string>

#include "contract/host_api.h"
#include "module_state.h"

namespace zv {

// The context entry `entry`; an error naming `what` when the plug-in is not started or the host
// gave none.
template <class I>
HostRef<I> RequiredService(I* THostContext::*entry, const char* what) {
  THostContext* context = HostContext();
  if (!context || !(context->*entry)) throw std::runtime_error(std::string("zedeveze: the host has no ") + what);
  return HostRef<I>(context->*entry);
}

// The same, empty when there is none.
template <class I>
HostRef<I> OptionalService(I* THostContext::*entry) {
  THostContext* context = HostContext();
  return HostRef<I>(context ? context->*entry : nullptr);
}

// Whether the host gave the entry, without taking a reference.
template <class I>
bool HasService(I* THostContext::*entry) {
  THostContext* context = HostContext();
  return context && context->*entry;
}

inline HostRef<IHostApplication> HostApplication() {
  return RequiredService(&THostContext::Application, "application service");
}
inline HostRef<IHostReference> HostReference() { return RequiredService(&THostContext::Reference, "reference service"); }
inline HostRef<IHostLog> HostLog() { return RequiredService(&THostContext::Log, "log service"); }
inline HostRef<IHostPanels> HostPanels() { return RequiredService(&THostContext::Panels, "panels service"); }
inline HostRef<IHostAlerts> HostAlerts() { return RequiredService(&THostContext::Alerts, "alert service"); }
inline HostRef<IHostBandMap> HostBandMap() { return RequiredService(&THostContext::BandMap, "band map"); }

}  // namespace zv
