/*
 * Applies one show or hide to every handle in Windows, turning each stored integer back into an
 * HWND. The SetWindowPos flags leave position, size, Z-order and activation unchanged.
 */
#include "visible_manager.h"

#include <cstdint>

namespace zv {

static void SetShown(const TIntegerList& windows, bool shown) {
  for (int i = 0; i < windows.Count(); ++i) {
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(windows.Items(i)));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
}

void TVisibleManager::HideAll() const { SetShown(Windows, false); }
void TVisibleManager::ShowAll() const { SetShown(Windows, true); }

}  // namespace zv
