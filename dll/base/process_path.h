// The running program's executable: in a plug-in module, the host's.
#pragma once

#include <string>

namespace zv {

// Its full path, UTF-16; empty when it cannot be read.
std::wstring ProcessExePathW();
// Its full path, code page 1251.
std::string ProcessExePath();
// Its file name without the folder.
std::string ProcessExeFileName();

}  // namespace zv
