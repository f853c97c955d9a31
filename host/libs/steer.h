// Environment steering shared by the stand-in libraries. The variables are read at every call
// (GetEnvironmentVariableA, not the C runtime's copy), so a test can change them in-process
// between two calls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace steer {

// The variable's value, or `fallback` when it is not set.
inline std::string text(const char* name, const std::string& fallback = std::string()) {
  char small[512];
  SetLastError(0);
  DWORD n = GetEnvironmentVariableA(name, small, sizeof small);
  if (n == 0) return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? fallback : std::string();
  if (n < sizeof small) return std::string(small, n);
  std::string big(n, '\0');
  n = GetEnvironmentVariableA(name, &big[0], n);
  big.resize(n);
  return big;
}

// How a buffer-filling entry point answers: "ok" (the default), "fail" (result 0) or "nozero"
// (success, with the buffer filled to its last byte and no terminating zero).
enum class Answer { ok, fail, noZero };

inline Answer answer(const char* name) {
  std::string v = text(name, "ok");
  if (v == "fail") return Answer::fail;
  if (v == "nozero") return Answer::noZero;
  return Answer::ok;
}

// Writes `value` into buf[size]: cut to size-1 bytes and zero-terminated, or, for noZero,
// repeated until all `size` bytes are filled and no zero byte is written. A failing call writes
// a marker, so that a caller reading the buffer after a failure shows up.
inline void fill(char* buf, size_t size, const std::string& value, Answer how) {
  if (!buf || size == 0) return;
  if (how == Answer::fail) {
    const char marker[] = "<failed call: buffer not valid>";
    std::strncpy(buf, marker, size - 1);
    buf[size - 1] = '\0';
    return;
  }
  if (how == Answer::noZero) {
    std::string unit = value.empty() ? std::string("x") : value;
    for (size_t i = 0; i < size; ++i) buf[i] = unit[i % unit.size()];
    return;
  }
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buf, value.data(), n);
  buf[n] = '\0';
}

}  // namespace steer
