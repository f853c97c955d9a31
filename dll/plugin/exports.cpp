// The six entry points of zedeveze.dll (stdcall, exported by undecorated name through
// zedeveze.def) and the module's load and unload. Each entry point runs its work through
// GuardEntry: no C++ exception reaches the host. Every entry point that does work first makes
// sure the module is initialised (InitializeModuleOnce); TambGetVersion answers a constant and
// needs nothing.
#include <windows.h>

#include <cstdint>

#include "boundary_error.h"
#include "lifecycle.h"
#include "plugin_seams.h"
#include "core/trace/trace.h"

using namespace zv;

extern "C" {

int32_t __stdcall TambGetVersion() { return kPluginVersion; }

void __stdcall TambGetInfo(TPluginInfo* info) {
  GuardEntry([&] {
    InitializeModuleOnce();
    FillPluginInfo(info);
  });
}

HWND __stdcall TambRun(THostContext* context, int32_t panelKind) {
  return GuardEntry<HWND>(nullptr, [&] {
    InitializeModuleOnce();
    return RunPlugin(context, panelKind);
  });
}

// Only the low 16 bits of each argument count.
uint16_t __stdcall TambSendNotify(uint32_t notifyType, uint32_t notifyCode) {
  return GuardEntry<uint16_t>(0, [&] {
    InitializeModuleOnce();
    return DispatchNotify(static_cast<uint16_t>(notifyType), static_cast<uint16_t>(notifyCode));
  });
}

void __stdcall TambRelease() {
  GuardEntry([] {
    InitializeModuleOnce();
    ReleasePlugin();
  });
}

void __stdcall TambShowOptionsDialog(HWND parent) {
  GuardEntry([&] {
    InitializeModuleOnce();
    ShowOptionsDialog(parent);
  });
}

// Loading does nothing here: the module's initialisation waits for the first entry-point call
// (InitializeModuleOnce), away from the loader lock. At process exit (reserved non-null)
// nothing is freed.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && !reserved) {
    try {
      ReleaseAtUnload();
      ModuleUnload();
    } catch (...) {
      TraceCurrentError("unload");
    }
  }
  return TRUE;
}

}  // extern "C"
