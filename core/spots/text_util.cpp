/*
 * Trims blank and control bytes from both ends of a byte text.
 */
#include "text_util.h"

namespace zv {

std::string_view TrimBlank(std::string_view s) {
  // The unsigned cast stops code page 1251 letters, which are negative as signed char, from
  // counting as blank.
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

}  // namespace zv
