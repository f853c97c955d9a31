// TOptionsForm: the options dialog, where the operator sets how many spots each refresh asks for
// and how many minutes lie between two refreshes.
//
// A modal dialog, "Настройки", client area 343 × 102 pixels at 96 DPI, centred on the screen (the
// monitor of its owner), not resizable, in "MS Sans Serif" 8 points (11 pixels high at 96 DPI). At
// another DPI (the dialog's, else the screen's) the client size, every control's place and size
// and the font height are those times DPI/96, as MulDiv rounds. A frame with Edit1 (the number of
// spots, every typed character through the key filter ReplaceIntegerChar) and the read-only
// Edit2 with the arrows UpDown1 (1 to 60 minutes), and the buttons "ОК" (default, Enter) and
// "Отмена" (also Esc and the close box). Tab order: ОК, Отмена, then Edit1, Edit2.
//
// Text pasted into Edit1 (Ctrl+V, Shift+Insert, the context menu) goes through the key filter
// character by character as well, so the field only ever holds what could have been typed; the
// editing keys Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z keep working whatever the filter says
// about their control characters.
#pragma once

#include <windows.h>

#include <string>

namespace zv {

struct OptionsFormValues {
  int intervalMinutes = 1;      // UpDown1's position, 1 to 60
  std::string recordCountText;  // Edit1, code page 1251
  bool intervalMoved = false;   // set on OK: the operator changed the minutes with the arrows
};

// Shows the dialog with `values` and returns when it is closed: true when it was confirmed with
// OK, `values` then holding what the dialog showed; false otherwise, `values` untouched. The
// top-level window of `parent` (none when `parent` is no window) is disabled while the dialog
// runs and enabled and activated again after it. Throws when the dialog cannot be made, and
// passes on an error raised in its handling once the dialog is gone.
bool ShowOptionsForm(HWND parent, OptionsFormValues& values);

}  // namespace zv
