#pragma once

#include <string>

namespace zv {

// The running program's executable (in a plug-in module: the host's), code page 1251.
std::string ProcessExePath();
// Its file name without the folder.
std::string ProcessExeFileName();

}  // namespace zv
