/*
 * Builds the spot core's separators from the user's locale settings.
 */
#include "locale_separators.h"

#include <windows.h>

#include "dll/persist/settings_storage_win.h"
#include "dll/base/win_text.h"

namespace zv {

Separators UserLocaleSeparators() {
  Separators separators;
  separators.decimal = UserDecimalSeparator();
  // The core's default time separator is the fallback.
  separators.time = UserLocaleChar(LOCALE_STIME, separators.time);
  return separators;
}

}  // namespace zv
