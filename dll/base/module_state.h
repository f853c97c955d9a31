// Module-wide state of the plug-in (one per loaded module): the host context and the panel that
// holds the spot window. The spot window itself belongs to the entry points (plugin/spot_panel.h).
// Everything here belongs to the host's user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "contract/host_api.h"

namespace zv {

// PanelHandle when the spot window sits in no host panel.
inline HWND NoPanel() { return reinterpret_cast<HWND>(static_cast<intptr_t>(-1)); }

struct ModuleState {
  THostContext* HostContext = nullptr;  // the host keeps the record valid until TambRelease returns
  int32_t PanelKind = 0;                // handed unchanged to CreatePanel
  bool PluginStarted = false;
  HWND SavedAppHandle = nullptr;        // the application window before TambRun replaced it
  HWND AppHandle = nullptr;             // the plug-in application's window handle
  HWND PanelHandle = NoPanel();
};

// The state itself, for the lifecycle code.
ModuleState& Module();

// Read access for everybody else.
THostContext* HostContext();  // null before TambRun and after TambRelease
HWND PanelHandle();           // NoPanel() when there is no panel
int32_t PanelKind();
bool PluginStarted();
HWND AppHandle();             // 0 before TambRun, then the host application's window

// The host's data folder (IHostApplication.GetDataPath of HostContext()), code page 1251.
std::string HostDataPath();

// True when the control of the host's active panel has the window PanelHandle. False when the
// context has no panels entry or the host reports no active panel.
bool IsOwnPanelActive();

}  // namespace zv
