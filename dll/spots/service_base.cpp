/*
 * Returns the spot service's base address, overridable by environment.
 */
#include "service_base.h"

#include <windows.h>

namespace zedeveze {

std::string SpotServiceBase() {
  char value[512];
  DWORD n = GetEnvironmentVariableA("ZEDEVEZE_SERVICE", value, sizeof value);
  // Unset, empty, or needing 512 bytes or more gives the default.
  if (n == 0 || n >= sizeof value) return "http://dxtarvik.example";
  std::string base(value, n);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace zedeveze
