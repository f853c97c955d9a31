// TVisibleManager: hides and shows a list of windows together (when the application is
// minimised and restored), without activating, moving or resizing them.
#pragma once

#include <windows.h>

#include "core/persist/integer_list.h"

namespace zv {

class TVisibleManager {
 public:
  TIntegerList Windows;  // window handles

  void HideAll() const;
  void ShowAll() const;
};

}  // namespace zv
