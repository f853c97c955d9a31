#include "text_util.h"

#include <cstring>

namespace zv {
namespace {

inline unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

std::string_view TrimBlank(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

std::size_t FindIgnoreCase(std::string_view hay, std::string_view needle, std::size_t from) {
  const std::size_t n = needle.size();
  if (from > hay.size() || hay.size() - from < n) return std::string_view::npos;
  const unsigned char first = Lower(static_cast<unsigned char>(needle[0]));
  const unsigned char upper = (first >= 'a' && first <= 'z') ? first - 32 : first;
  const char* base = hay.data();
  const char* end = base + hay.size() - n + 1;  // last possible start + 1
  const char* p = base + from;
  // Next candidate start in each letter case; each is searched again only once passed, so the
  // scan stays linear.
  const char* nextLower = p;
  const char* nextUpper = upper == first ? nullptr : p;
  auto advance = [&](const char*& next, unsigned char c) {
    if (next && next < p) next = p;
    if (next && (*next != static_cast<char>(c)))
      next = static_cast<const char*>(std::memchr(next, c, end - next));
  };
  while (p < end) {
    advance(nextLower, first);
    advance(nextUpper, upper);
    const char* c = nextLower;
    if (nextUpper && (!c || nextUpper < c)) c = nextUpper;
    if (!c) break;
    std::size_t i = 1;
    while (i < n && Lower(static_cast<unsigned char>(c[i])) ==
                        Lower(static_cast<unsigned char>(needle[i])))
      ++i;
    if (i == n) return static_cast<std::size_t>(c - base);
    p = c + 1;
  }
  return std::string_view::npos;
}

}  // namespace zv
