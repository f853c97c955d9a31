// Work that the lifecycle starts but that lives with the settings and the options dialog.
#pragma once

#include <windows.h>

#include <string>

namespace zv {

// Module initialisation and unload: the module's own objects (visible manager, plug-in settings
// with their defaults, registered window messages, host-profile settings), created in this order
// and freed in the reverse one. ModuleLoad throws (EbrnAPI) when the application-data folder
// cannot be looked up; what it made is freed again first.
//
// Reading the host profile loads libraries and starts COM, which must not happen under the
// loader lock, so DllMain does none of it: InitializeModuleOnce runs ModuleLoad at the first
// entry-point call (on the host's user-interface thread). It runs once; when it failed, that
// call and every later one throw the same error again, as any entry point reports an error.
void ModuleLoad();
void InitializeModuleOnce();
void ModuleUnload();

// TambRun: loads the plug-in settings (PluginConfig()) from the host's data folder
// `dataFolder` followed by "\ZEDeveze\configuration.xml"; a missing file leaves the values as
// they were, and a failed read is not reported.
void LoadPluginSettings(const std::string& dataFolder);

// TambShowOptionsDialog: the options dialog, modal, with `parent` as its parent window
// (options_dialog.cpp).
void RunOptionsDialog(HWND parent);

}  // namespace zv
