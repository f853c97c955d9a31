// A module that reads the host profile while it loads (inside DllMain, as the plug-in does):
// shows that the XML reading works under the loader lock.
#include <windows.h>

#include <string>

#include "persist/persist_module.h"

extern "C" __declspec(dllexport) int __stdcall ProfileFontSize() {
  return persist::ProfileConfig() ? persist::ProfileConfig()->FontSize : -1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  try {
    if (reason == DLL_PROCESS_ATTACH) {
      persist::CreatePersistState();
      persist::LoadHostProfile([] {
        char folder[MAX_PATH] = {};
        GetEnvironmentVariableA("PERSIST_TEST_APPDATA", folder, MAX_PATH);
        return std::string(folder);
      });
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
      persist::DestroyPersistState();
    }
  } catch (...) {
    return FALSE;
  }
  return TRUE;
}
