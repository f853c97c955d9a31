// The six entry points of zedeveze.dll (stdcall, exported by undecorated name through
// zedeveze.def) and the module's load and unload. Each entry point runs its work through
// GuardEntry: no C++ exception reaches the host.
#include <windows.h>

#include <cstdint>

#include "boundary_error.h"
#include "lifecycle.h"
#include "plugin_seams.h"

using namespace zv;

extern "C" {

int32_t __stdcall TambGetVersion() { return kPluginVersion; }

void __stdcall TambGetInfo(TPluginInfo* info) {
  GuardEntry([&] { FillPluginInfo(info); });
}

HWND __stdcall TambRun(THostContext* context, int32_t panelKind) {
  return GuardEntry<HWND>(nullptr, [&] { return RunPlugin(context, panelKind); });
}

// Only the low 16 bits of each argument count.
uint16_t __stdcall TambSendNotify(uint32_t notifyType, uint32_t notifyCode) {
  return GuardEntry<uint16_t>(0, [&] {
    return DispatchNotify(static_cast<uint16_t>(notifyType), static_cast<uint16_t>(notifyCode));
  });
}

void __stdcall TambRelease() {
  GuardEntry([] { ReleasePlugin(); });
}

void __stdcall TambShowOptionsDialog(HWND parent) {
  GuardEntry([&] { ShowOptionsDialog(parent); });
}

// An error while loading fails the load (LoadLibrary reports ERROR_DLL_INIT_FAILED); raising
// from inside the loader is not an option. At process exit (reserved non-null) nothing is freed.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  try {
    if (reason == DLL_PROCESS_ATTACH) {
      ModuleLoad();
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
      ReleaseAtUnload();
      ModuleUnload();
    }
  } catch (...) {
    return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
  }
  return TRUE;
}

}  // extern "C"
