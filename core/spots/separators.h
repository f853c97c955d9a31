// The user's locale separators, read by the Windows layer and passed to every locale-dependent rule.
#pragma once

namespace zv {

struct Separators {
  char decimal = '.';  // in numbers shown and read ("Диапазон")
  char time = ':';     // inserted into the spot time, 1234Z -> 12:34Z
};

}  // namespace zv
