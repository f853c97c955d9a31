// Environment steering shared by the stand-in libraries. The variables are read at every call
// (GetEnvironmentVariableA, not the C runtime's copy), so a test can change them in-process
// between two calls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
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

// Whether the calling thread holds the loader lock, i.e. runs inside some module's DllMain. The
// thread block (fs:0x18) points at the process block (TEB + 0x30), which points at the loader's
// critical section from offset 0xA0 (32-bit).
inline bool callerHoldsLoaderLock() {
  const unsigned char* teb;
  __asm__("movl %%fs:0x18, %0" : "=r"(teb));
  const auto* peb = *reinterpret_cast<const unsigned char* const*>(teb + 0x30);
  const auto* lock = *reinterpret_cast<const CRITICAL_SECTION* const*>(peb + 0xA0);
  return lock && reinterpret_cast<uintptr_t>(lock->OwningThread) == GetCurrentThreadId();
}

// Calls that may load libraries or wait must not come under the loader lock: such a call names
// itself in STANDIN_UNDER_LOADER_LOCK (appended, separated by spaces), where a test looks.
inline void noteCallUnderLoaderLock(const char* entry) {
  if (!callerHoldsLoaderLock()) return;
  std::string seen = text("STANDIN_UNDER_LOADER_LOCK");
  seen += seen.empty() ? entry : std::string(" ") + entry;
  SetEnvironmentVariableA("STANDIN_UNDER_LOADER_LOCK", seen.c_str());
}

}  // namespace steer
