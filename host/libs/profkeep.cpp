// profkeep.dll: the host's profile library. Reports the current profile: its name, and its
// folder relative to the host's application-data folder (beginning with a backslash).
#include <windows.h>

#include <cstdint>

#include "steer.h"

extern "C" {

int16_t __stdcall smGetProfile(char* name, char* path) {
  steer::noteCallUnderLoaderLock("smGetProfile");
  steer::Answer how = steer::answer("STANDIN_PROFILE_RESULT");
  steer::fill(name, 256, steer::text("STANDIN_PROFILE_NAME", "Default"), how);
  steer::fill(path, 261, steer::text("STANDIN_PROFILE_PATH", "\\Profiles\\Default"), how);
  return how == steer::Answer::fail ? 0 : 1;
}

}  // extern "C"
