// What the process writes to the debugger output (OutputDebugString), as a debug viewer would
// see it: each call raises a printing exception that a vectored handler reads first.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

class DebugOutput {
 public:
  DebugOutput();
  ~DebugOutput();
  DebugOutput(const DebugOutput&) = delete;
  DebugOutput& operator=(const DebugOutput&) = delete;

  // The lines written so far that begin with `prefix`, as UTF-16 turned into code page 1251.
  std::vector<std::string> Lines(const std::string& prefix) const;
  void Clear();

 private:
  static LONG CALLBACK Handler(EXCEPTION_POINTERS* info);
  void* handler_;
};
