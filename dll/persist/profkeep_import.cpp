// The host's profile library, bound at load through its import library (host/libs/profkeep.def).
#include "host_profile.h"

extern "C" __declspec(dllimport) uint16_t __stdcall smGetProfile(char* name, char* path);

namespace zv {

ProfileQuery ImportedProfileQuery() { return &smGetProfile; }

}  // namespace zv
