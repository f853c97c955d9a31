// The module the plug-in's code lives in (zedeveze.dll, or a test program linking it).
#pragma once

#include <windows.h>

namespace zv {

HINSTANCE ModuleHandle();

}  // namespace zv
