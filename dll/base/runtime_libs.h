// Wrappers of the maker's run-time libraries: dariviv.dll (bound at load) and durerod.dll (for
// each path lookup taken from the process when the host has it loaded, else loaded from the
// host executable's folder by its full path; the reference is always given back after it).
#pragma once

#include <stdexcept>
#include <string>

namespace zv {

// The error of these wrappers; its message is a resource text (ZV_RES_LOAD_FAILED,
// ZV_RES_WRONG_LIBRARY) naming the library.
class EbrnAPI : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The application-data folder that durerod.dll reports for AppHandle(), without a trailing
// backslash; empty when the library reports failure. Throws EbrnAPI when the library cannot be
// loaded or lacks fsGetAppDataPath.
std::string GetAppDataPath();

// A new identifier in text form from dariviv.dll; empty on failure. Raises nothing.
std::string CreateGUIDString();
// The same into `out`, its storage reused (a refresh makes one per spot). Raises only when `out`
// cannot grow.
void CreateGUIDString(std::string& out);

// The character to put in place of `typed` in a number field; 0 drops the keystroke.
char ReplaceIntegerChar(char typed);

}  // namespace zv
