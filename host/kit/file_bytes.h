// The whole content of a file read through the W API, for the stand-in host and the tests alike
// (header only: it needs nothing of the kit's library).
#pragma once

#include <windows.h>

#include <string>

namespace hostkit {

// Empty when the file cannot be read.
inline std::string ReadFileBytes(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(f);
  return bytes;
}

}  // namespace hostkit
