#include "lifecycle.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "contract/notify_codes.h"
#include "dll/base/module_state.h"
#include "spot_panel.h"
#include "plugin_seams.h"
#include "dll/base/service.h"
#include "dll/spots/slice_scheduler.h"
#include "dll/window/main_form.h"
#include "zedeveze_version.h"
#include "core/trace/trace.h"

namespace zv {

namespace {

// TPluginInfo texts, code page 1251, constants of the module.
const char kInfoName[] = "\xCA\xEB\xE0\xF1\xF2\xE5\xF0 \"DX Tarvik\"";  // Кластер "DX Tarvik"
const char kInfoNotice[] =
    "(c) 2026 zedeveze. \xC2\xF1\xE5 \xEF\xF0\xE0\xE2\xE0 \xE7\xE0\xF9\xE8\xF9\xE5\xED\xFB.";  // Все права защищены.
const char kInfoDescription[] =
    "\xCA\xEB\xE0\xF1\xF2\xE5\xF0 \"DX Tarvik\". \xC2\xE5\xF0\xF1\xE8\xFF " ZV_VERSION_RELEASE;  // ... Версия 1.0.2


// Sets the spot window to the size of the host's active panel, whichever panel that is.
void FitToActivePanel(IHostPanels* panels) {
  HostCtl* active = panels->GetActivePanel();
  if (!active) return;
  SpotWindow()->SetBounds(0, 0, active->GetWidth(), active->GetHeight());
}

// (1, 36): the active panel changed.
void ActivePanelChanged(IHostPanels* panels) {
  TMainForm* form = SpotWindow();
  FitToActivePanel(panels);
  form->ActivatePanel(PanelHandle());
  if (!IsOwnPanelActive()) return;
  if (HostStrings* label = panels->GetServiceLabel()) label->SetText(HostString(kServiceDomainName));
  panels->SetServiceParam(0);
  panels->SetOnline(form->FeedRunning());
  panels->SetStatusText(HostString(form->StatusText()), 0);
}

// Runs one release step; the first error is kept and the remaining steps still run.
template <class F>
void ReleaseStep(std::exception_ptr& firstError, F&& step) noexcept {
  try {
    step();
  } catch (...) {
    if (!firstError)
      firstError = std::current_exception();
    else
      TraceCurrentError("release");
  }
}

}  // namespace

void FillPluginInfo(TPluginInfo* info) {
  if (!info) return;
  info->Name = kInfoName;
  info->Notice = kInfoNotice;
  info->Description = kInfoDescription;
  info->Flag = 0;
}

HWND RunPlugin(THostContext* context, int32_t panelKind) {
  ModuleState& m = Module();
  m.PanelKind = panelKind;
  if (m.PluginStarted) return nullptr;
  if (!context || !context->Application || !context->MainWindow)
    throw std::invalid_argument("zedeveze: TambRun needs a host context with its application and main window");

  HWND hostApp;
  {
    HostRef<IHostMainWindow> mainWindow(context->MainWindow);
    hostApp = HostAppWindow(mainWindow->GetApplication());
  }
  m.HostContext = context;
  m.SavedAppHandle = m.AppHandle;
  m.AppHandle = hostApp;
  m.PanelHandle = NoPanel();
  try {
    LoadPluginSettings(HostDataPath());
    SpotWindowSlot() = std::make_unique<TMainForm>(m.AppHandle);
  } catch (...) {
    SpotWindowSlot().reset();
    m.AppHandle = m.SavedAppHandle;
    m.HostContext = nullptr;
    throw;
  }
  HWND result = SpotWindowSlot()->Handle();
  m.PluginStarted = true;
  if (context->Panels) ShowPanel();
  return result;
}

uint16_t DispatchNotify(uint16_t notifyType, uint16_t notifyCode) {
  TMainForm* form = SpotWindow();
  THostContext* context = HostContext();
  IHostPanels* rawPanels = context ? context->Panels : nullptr;
  const uint32_t pair = NotifyPair{notifyType, notifyCode}.Key();

  // Panel pairs: act only while the spot window exists.
  if (pair == kNotifyHidePanel.Key()) {
    if (form) HidePanel();
    return 0;
  }
  if (!form || !rawPanels) return 0;
  HostRef<IHostPanels> panels(rawPanels);
  switch (pair) {
    case kNotifyShowPanel.Key():
      ShowPanel();
      return 0;
    case kNotifyPanelResized.Key():
      FitToActivePanel(panels.get());
      return 0;
    case kNotifySettingsChanged.Key():
      form->ApplyHostSettings();
      return 0;
    case kNotifyActivePanel.Key():
      ActivePanelChanged(panels.get());
      return 0;
    case kNotifyRepaint.Key():
      form->RepaintGrid();
      return 0;
    case kNotifyPostSpot.Key():
      form->PostSpot();
      return kNotifyHandled;
    case kNotifyClearTable.Key():
      if (IsOwnPanelActive()) form->RecreateTable();
      return 0;
    case kNotifyStartFeed.Key():
      if (IsOwnPanelActive()) form->StartFeed();
      return kNotifyHandled;
    case kNotifyStopFeed.Key():
      if (IsOwnPanelActive()) form->StopFeed();
      return kNotifyHandled;
    default:
      return 0;
  }
}

void ReleasePlugin() {
  ModuleState& m = Module();
  if (!m.PluginStarted && !SpotWindowSlot()) return;
  std::exception_ptr firstError;
  if (SpotWindowSlot()) {
    ReleaseStep(firstError, [&] { SpotWindowSlot()->EndRefresh(); });
    ReleaseStep(firstError, [&] { SpotWindowSlot()->SavePlacement(); });
    ReleaseStep(firstError, [&] { SpotWindowSlot()->Hide(); });
    SpotWindowSlot().reset();
  }
  if (m.PanelHandle != NoPanel() && m.HostContext && m.HostContext->Panels) {
    ReleaseStep(firstError, [&] {
      HostRef<IHostPanels> panels(m.HostContext->Panels);
      panels->DestroyPanel(m.PanelHandle);
      panels->UpdatePanels(0);
    });
  }
  m.PanelHandle = NoPanel();
  m.PluginStarted = false;
  m.HostContext = nullptr;
  m.AppHandle = m.SavedAppHandle;
  if (firstError) std::rethrow_exception(firstError);
}

void ShowOptionsDialog(HWND parent) { RunOptionsDialog(parent); }

// The module goes on the host's user-interface thread, which owns the spot window: by the host's
// FreeLibrary, or, when a network worker held the last reference (the host unloaded during a
// download or a refresh), by the module keeper once that thread is out of the plug-in's code. No
// refresh is under way then (the worker's reference lasts until a refresh's last slice), so the
// window is destroyed without calling the host, and without the steps of a release. Only a host that unloads the module on
// another thread gets the fallback: the spot window is abandoned to its own thread (it becomes
// inert and is closed there) and its objects, which belong to that thread, leak on purpose; the
// window class then stays registered until the next load replaces it.
void ReleaseAtUnload() noexcept {
  ModuleState& m = Module();
  SliceScheduler::UnhookAll();  // the next slice's hook, should a refresh have been under way
  if (SpotWindowSlot() && SpotWindowSlot()->AbandonToOwnerThread()) {
    (void)SpotWindowSlot().release();
  } else {
    SpotWindowSlot().reset();
    TMainForm::UnregisterWindowClass();
  }
  m.PluginStarted = false;
  m.HostContext = nullptr;
}

}  // namespace zv
