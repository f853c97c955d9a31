/*
 * Keeps the one spot window in a function-local static owner and moves it between a host panel and
 * the application window. ShowPanel asks the host for a panel only while PanelHandle is NoPanel().
 * HidePanel resets PanelHandle, so the next ShowPanel asks for a panel again.
 */
#include "spot_panel.h"

#include <stdexcept>

#include "dll/base/module_state.h"
#include "dll/window/main_form.h"

namespace zv {

namespace {
const auto kPanelCaption = MakeHostConst("DX Tarvik");
}

std::unique_ptr<TMainForm>& SpotWindowSlot() {
  static std::unique_ptr<TMainForm> window;
  return window;
}

TMainForm* SpotWindow() { return SpotWindowSlot().get(); }

void ShowPanel() {
  ModuleState& m = Module();
  // Dereferences the slot, so the window must already exist before either call.
  TMainForm& window = *SpotWindowSlot();
  HostRef<IHostPanels> panels(m.HostContext->Panels);
  if (m.PanelHandle == NoPanel()) {
    HWND panel = panels->CreatePanel(kPanelCaption, m.PanelKind);
    // PanelHandle is written only after the host succeeds, so after a throw the next call tries
    // again.
    if (!panel || panel == NoPanel()) throw std::runtime_error("zedeveze: the host made no panel");
    m.PanelHandle = panel;
  }
  HostCtl* control = panels->GetPanelControl(m.PanelHandle);
  HWND parent = control ? control->GetHandle() : nullptr;
  if (!parent) throw std::runtime_error("zedeveze: the host panel has no window");
  window.SetParentWindow(parent);
  window.Show();
}

void HidePanel() {
  ModuleState& m = Module();
  SpotWindowSlot()->Hide();
  SpotWindowSlot()->SetParentWindow(m.AppHandle);
  m.PanelHandle = NoPanel();
}

}  // namespace zv
