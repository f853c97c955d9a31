/*
 * Keeps one module-wide copy of the last error message and raises it as a structured exception
 * whose single parameter is that buffer's address.
 */
#include "boundary_error.h"

#include <cstring>

namespace zv {

namespace {
char g_message[1024];
}

void NoteBoundaryError(const char* message) noexcept {
  if (!message || !*message) message = "zedeveze: error";
  // Longer messages are cut to 1023 characters, and the last byte always stays zero.
  std::strncpy(g_message, message, sizeof g_message - 1);
  g_message[sizeof g_message - 1] = '\0';
}

void RaiseNotedError() noexcept {
  ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(g_message);
  RaiseException(kBoundaryExceptionCode, 0, 1, &argument);
}

}  // namespace zv
