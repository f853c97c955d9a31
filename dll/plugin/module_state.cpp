/*
 * Keeps the plug-in's run-time state in one function-local ModuleState and exposes its fields
 * through small accessors. ShowPanel and HidePanel move the spot window between the host panel and
 * the application window. A host panel is created only when none is recorded.
 */
#include "plugin/module_state.h"

#include <stdexcept>

#include "spots/host_services.h"
#include "window/main_form.h"

namespace zv {

namespace {
const auto kPanelCaption = MakeHostConst("DX Tarvik");
}

ModuleState& Module() {
  static ModuleState state;
  return state;
}

THostContext* HostContext() { return Module().HostContext; }
HWND PanelHandle() { return Module().PanelHandle; }
int32_t PanelKind() { return Module().PanelKind; }
bool PluginStarted() { return Module().PluginStarted; }
HWND AppHandle() { return Module().AppHandle; }
TMainForm* SpotWindow() { return Module().SpotWindow.get(); }

std::string HostDataPath() {
  HostString path;
  HostApplication()->GetDataPath(path);
  return path.str();
}

bool IsOwnPanelActive() {
  // False when no panels service is available or no panel is active.
  HostRef<IHostPanels> panels = OptionalService(&THostContext::Panels);
  if (!panels) return false;
  HostCtl* active = panels->GetActivePanel();
  return active && active->GetHandle() == PanelHandle();
}

void ShowPanel() {
  ModuleState& m = Module();
  // Requires a HostContext with Panels and an existing spot window. RunPlugin calls this only when
  // context->Panels is set.
  HostRef<IHostPanels> panels(m.HostContext->Panels);
  if (m.PanelHandle == NoPanel()) {
    HWND panel = panels->CreatePanel(kPanelCaption, m.PanelKind);
    // Both null and the NoPanel value count as failure, and PanelHandle then stays NoPanel.
    if (!panel || panel == NoPanel()) throw std::runtime_error("zedeveze: the host made no panel");
    m.PanelHandle = panel;
  }
  HostCtl* control = panels->GetPanelControl(m.PanelHandle);
  HWND parent = control ? control->GetHandle() : nullptr;
  if (!parent) throw std::runtime_error("zedeveze: the host panel has no window");
  m.SpotWindow->SetParentWindow(parent);
  m.SpotWindow->Show();
}

void HidePanel() {
  ModuleState& m = Module();
  m.SpotWindow->Hide();
  // Reparented to the application window so the hidden spot window does not remain a child of the
  // host panel.
  m.SpotWindow->SetParentWindow(m.AppHandle);
  // With the handle forgotten, the next ShowPanel asks the host for a new panel.
  m.PanelHandle = NoPanel();
}

}  // namespace zv
