// The host's profile library, bound at load through its import library (dll/imports).
#include "host_profile.h"

extern "C" __declspec(dllimport) uint16_t __stdcall smGetProfile(char* name, char* path);

namespace persist {

ProfileQuery ImportedProfileQuery() { return &smGetProfile; }

}  // namespace persist
