/*
 * Finds the module holding this code by asking Windows which module contains ModuleHandle's own
 * address, once per load.
 */
#include "module_handle.h"

namespace zv {

HINSTANCE ModuleHandle() {
  static HINSTANCE module = [] {
    HMODULE h = nullptr;
    // The unchanged-refcount flag takes no reference, so the handle needs no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleHandle), &h);
    return h;
  }();
  return module;
}

}  // namespace zv
