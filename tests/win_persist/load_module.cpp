// A module that reads the host profile while it loads, inside DllMain, as the plug-in must not:
// the stand-in profile library's check for calls under the loader lock has to see it.
#include <windows.h>

#include <string>

#include "dll/persist/persist_module.h"

using namespace zv;

extern "C" __declspec(dllexport) int __stdcall ProfileFontSize() {
  return ProfileConfig() ? ProfileConfig()->FontSize : -1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  try {
    if (reason == DLL_PROCESS_ATTACH) {
      CreatePersistState();
      LoadHostProfile([] {
        char folder[MAX_PATH] = {};
        GetEnvironmentVariableA("PERSIST_TEST_APPDATA", folder, MAX_PATH);
        return std::string(folder);
      });
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
      DestroyPersistState();
    }
  } catch (...) {
    return FALSE;
  }
  return TRUE;
}
