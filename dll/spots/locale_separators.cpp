#include "spots/locale_separators.h"

#include <windows.h>

#include "persist/settings_storage_win.h"
#include "plugin/win_text.h"

namespace zv {

zedeveze::spots::Separators UserLocaleSeparators() {
  zedeveze::spots::Separators separators;
  separators.decimal = persist::UserDecimalSeparator();
  separators.time = UserLocaleChar(LOCALE_STIME, separators.time);
  return separators;
}

}  // namespace zv
