/*
 * Keeps the one module-wide state in a function-local static, with read accessors over it and two
 * queries that go through the host's services.
 */
#include "module_state.h"

#include "host_services.h"

namespace zv {

ModuleState& Module() {
  static ModuleState state;
  return state;
}

THostContext* HostContext() { return Module().HostContext; }
HWND PanelHandle() { return Module().PanelHandle; }
int32_t PanelKind() { return Module().PanelKind; }
bool PluginStarted() { return Module().PluginStarted; }
HWND AppHandle() { return Module().AppHandle; }

std::string HostDataPath() {
  HostString path;
  // HostApplication throws when the plug-in is not started or the host gave no application
  // service.
  HostApplication()->GetDataPath(path);
  return path.str();
}

bool IsOwnPanelActive() {
  HostRef<IHostPanels> panels = OptionalService(&THostContext::Panels);
  if (!panels) return false;
  HostCtl* active = panels->GetActivePanel();
  return active && active->GetHandle() == PanelHandle();
}

}  // namespace zv
