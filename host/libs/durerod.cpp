// durerod.dll: the maker's file-system library. The plug-in loads it for each lookup.
// Built twice: the current version, and an older one without fsGetAppDataPath.
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "steer.h"

// STANDIN_DUREROD_LOAD=fail makes loading fail, as if the library were missing. A load leaves
// the file it was mapped from in STANDIN_DUREROD_PATH, for tests to see which copy was taken.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  if (steer::text("STANDIN_DUREROD_LOAD") == "fail") return FALSE;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(instance, path, MAX_PATH);
  SetEnvironmentVariableA("STANDIN_DUREROD_PATH", path);
  return TRUE;
}

extern "C" {

#ifndef DUREROD_WITHOUT_ENTRY
static std::string defaultAppData() {
  std::string appData = steer::text("APPDATA");
  return appData.empty() ? std::string("C:\\ProgramData") : appData;
}

// Fills the 261-byte buffer with the application-data folder. The window handle received is
// left in STANDIN_APPDATA_WINDOW (decimal) for tests to check.
int16_t __stdcall fsGetAppDataPath(HWND window, char* buffer) {
  steer::noteCallUnderLoaderLock("fsGetAppDataPath");
  char handle[16];
  std::snprintf(handle, sizeof handle, "%lu", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
  SetEnvironmentVariableA("STANDIN_APPDATA_WINDOW", handle);
  steer::Answer how = steer::answer("STANDIN_APPDATA_RESULT");
  steer::fill(buffer, 261, steer::text("STANDIN_APPDATA", defaultAppData()), how);
  return how == steer::Answer::fail ? 0 : 1;
}
#else
// The older version: some entry point, but not the path lookup.
int32_t __stdcall fsVersion() { return 1; }
#endif

}  // extern "C"
