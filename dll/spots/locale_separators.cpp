#include "spots/locale_separators.h"

#include <windows.h>

#include <string>

#include "persist/settings_storage_win.h"
#include "plugin/resource_text.h"

namespace zv {

namespace {

char UserTimeSeparator(char fallback) {
  wchar_t buffer[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, buffer, 8) < 2) return fallback;
  const std::string narrow = WideToCp1251(std::wstring(buffer, 1));
  return narrow.empty() ? fallback : narrow[0];
}

}  // namespace

zedeveze::spots::Separators UserLocaleSeparators() {
  zedeveze::spots::Separators separators;
  separators.decimal = persist::UserDecimalSeparator();
  separators.time = UserTimeSeparator(separators.time);
  return separators;
}

}  // namespace zv
