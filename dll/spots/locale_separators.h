// The separators of the user's locale that the spot core's locale-dependent rules take.
#pragma once

#include "core/spots/separators.h"

namespace zv {

// LOCALE_SDECIMAL and LOCALE_STIME, the first character of each as a code page 1251 byte; the
// core's defaults when the locale gives none.
Separators UserLocaleSeparators();

}  // namespace zv
