#include "spot_page.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "errors.h"
#include "text_util.h"

namespace zv {
namespace {

constexpr auto npos = std::string_view::npos;

bool StartsWithIgnoreCase(const char* p, const char* end, std::string_view pattern) {
  if (static_cast<std::size_t>(end - p) < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = p[i];
    if (c >= 'A' && c <= 'Z') c += 32;
    if (c != pattern[i]) return false;
  }
  return true;
}

// A pattern of the entity steps (lower case, holding one "&") and what it becomes.
struct Entity {
  std::string_view pattern, replacement;
};

// One left-to-right pass over `line` that replaces every match of the given entities, ASCII case
// ignored, looking for matches only in the text as it stood before the pass: nothing a replacement
// leaves is looked at again. The matches are found from their "&", so the pass jumps from one "&"
// to the next. The replacements are never longer than their patterns, so the text is rewritten in
// place behind the read position.
//
// Doing several steps in one such pass gives what doing them one after another gives only when no
// step of the pass can make a match for a later one: none of the patterns holds the "<" or ">"
// that a replacement puts in, but a deletion joins the text around it, so a deletion may only be
// the last step of a pass.
//
// Returns whether an "&" is left.
bool ReplaceEntities(std::string& line, std::initializer_list<Entity> entities) {
  char* const s = line.data();
  const char* const end = s + line.size();
  std::size_t read = 0, write = 0;
  std::size_t from = 0;  // where the next "&" is looked for
  bool ampersandLeft = false;
  while (const char* amp = static_cast<const char*>(std::memchr(s + from, '&', end - (s + from)))) {
    const std::size_t a = amp - s;
    from = a + 1;
    bool matched = false;
    for (const Entity& e : entities) {
      std::size_t before = 0;  // letters before the "&"
      while (e.pattern[before] != '&') ++before;
      if (a < read + before || !StartsWithIgnoreCase(amp - before, end, e.pattern)) continue;
      const std::size_t start = a - before;
      std::memmove(s + write, s + read, start - read);
      write += start - read;
      std::memcpy(s + write, e.replacement.data(), e.replacement.size());
      write += e.replacement.size();
      read = start + e.pattern.size();
      from = read;
      matched = true;
      break;
    }
    if (!matched) ampersandLeft = true;
  }
  if (read == 0) return ampersandLeft;  // nothing replaced
  std::memmove(s + write, s + read, line.size() - read);
  line.resize(write + line.size() - read);
  return ampersandLeft;
}

// Whether the text at `p` is "</a>" in any letter case.
bool IsAnchorEnd(const char* p, const char* end) { return StartsWithIgnoreCase(p, end, "</a>"); }

// Copies `text` into `out` (its storage reused), leaving out every "</a>" in any letter case. Also
// leaves out the text from the first "<" that stays up to the next ">" that stays (that ">"
// stays), as the last cleaning step would, when that ">" comes before `ampersand` (the position
// of the first "&" of the text, or its end): the entity steps change nothing up to there, put no
// "<" or ">" before it and match nothing across "<" or ">". Returns whether it did.
bool CopyCleaned(std::string_view text, std::string& out, std::size_t ampersand) {
  const char* p = text.data();
  const char* const end = p + text.size();
  out.resize(text.size());
  char* const o = out.data();
  std::size_t write = 0;
  bool firstTag = true, leftOut = false;
  while (p < end) {
    const char* lt = static_cast<const char*>(std::memchr(p, '<', end - p));
    const char* stop = lt ? lt : end;
    std::memcpy(o + write, p, stop - p);
    write += stop - p;
    if (!lt) break;
    if (IsAnchorEnd(lt, end)) {
      p = lt + 4;
      continue;
    }
    if (firstTag) {
      firstTag = false;
      // The next ">" after it that is not the end of a "</a>" (those all go).
      const char* gt = lt;
      do {
        gt = static_cast<const char*>(std::memchr(gt + 1, '>', end - (gt + 1)));
      } while (gt && gt - 3 > lt && IsAnchorEnd(gt - 3, end));
      if (gt && static_cast<std::size_t>(gt - text.data()) < ampersand) {
        p = gt;
        leftOut = true;
        continue;
      }
    }
    o[write++] = '<';
    p = lt + 1;
  }
  out.resize(write);
  return leftOut;
}

// A column of a line: where it starts and how long it is.
struct Span {
  std::size_t start, size;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte is the lowest");

// The eight bytes at `p` as one number, the first byte lowest.
inline std::uint64_t EightBytes(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Of eight bytes read as one number: bit 7 of each byte set where that byte is above 32 (not
// blank), every other bit clear. Adding 0x5F to the low seven bits of a byte sets its bit 7 when
// they are 0x21 or more, and never carries into the next byte; a byte of 0x80 or more is not
// blank anyway.
inline std::uint64_t NonBlankBits(std::uint64_t w) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kAdd = 0x5F5F5F5F5F5F5F5Full,
                          kBit7 = 0x8080808080808080ull;
  return (((w & kLow7) + kAdd) | w) & kBit7;
}

// Columns `first` to `last` (1-based) of `s`, as far as `s` reaches, without leading and trailing
// bytes of value 32 or less. A blank column is empty at its end (at the end of `s`, when `s` ends
// before it). Eight bytes are looked at in one step: the columns are mostly padding, and a byte
// loop spends its time on the unforeseeable place where each run of padding ends.
inline Span TrimmedColumn(std::string_view s, std::size_t first, std::size_t last) {
  std::size_t b = std::min(first - 1, s.size());
  std::size_t e = std::min(last, s.size());
  const char* const p = s.data();
  for (; e - b >= 8; e -= 8) {
    if (const std::uint64_t bits = NonBlankBits(EightBytes(p + e - 8))) {
      e -= static_cast<std::size_t>(__builtin_clzll(bits)) / 8;  // blanks after the last non-blank
      break;
    }
  }
  for (; e - b >= 8; b += 8) {
    if (const std::uint64_t bits = NonBlankBits(EightBytes(p + b))) {
      b += static_cast<std::size_t>(__builtin_ctzll(bits)) / 8;  // blanks before the first
      break;
    }
  }
  // What is left of fewer than eight bytes, byte by byte.
  while (b < e && static_cast<unsigned char>(p[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(p[e - 1]) <= 32) --e;
  return {b, e - b};
}

// Every byte below 32 of the column becomes a space: the table, the grid and the host's calls get
// no control characters (its ends are blank-trimmed already).
inline void BlankControls(char* line, Span column) {
  char* const p = line + column.start;
  for (std::size_t i = 0; i < column.size; ++i)
    if (static_cast<unsigned char>(p[i]) < 32) p[i] = ' ';
}

// The first "</pre>" of the page, looked for from its "p": a spots page holds far fewer of those
// than of "<" (about one a line against five).
std::size_t FindClosingPre(std::string_view page) {
  for (std::size_t p = page.find('p', 2); p != npos; p = page.find('p', p + 1))
    if (page[p - 2] == '<' && page[p - 1] == '/' && page.compare(p - 2, 6, "</pre>") == 0)
      return p - 2;
  return npos;
}

}  // namespace

std::string_view CutSpotBlock(std::string_view page) {
  const std::size_t p1 = page.find("<pre>");
  const std::size_t b1 = p1 == npos ? npos : page.find("<br>", p1);
  const std::size_t p2 = FindClosingPre(page);
  const std::size_t b2 = p2 == npos ? npos : page.find("<br>", p2 >= 20 ? p2 - 20 : 0);
  if (p1 == npos || b1 == npos || p2 == npos || b2 == npos)
    throw ClusterError("spots page without its <pre> block and the <br> at either end");
  const std::size_t start = b1 + 4;
  if (b2 <= start) return {};
  return page.substr(start, b2 - start);
}

bool SplitSpotLines(std::string_view block, std::vector<std::string_view>& lines, std::size_t most) {
  lines.clear();
  const char* p = block.data();
  const char* const end = p + block.size();
  // The next CR of the block, looked for again only once passed: a page with LF endings is
  // searched for CR once.
  const char* cr = nullptr;
  while (p < end) {
    if (!cr || cr < p) {
      cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
      if (!cr) cr = end;
    }
    // The line ends at the first CR or LF.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', cr - p));
    const char* brk = lf ? lf : cr;
    const std::string_view line(p, brk - p);
    if (!TrimBlank(line).empty()) {
      if (lines.size() == most) return true;
      lines.push_back(line);
    }
    if (brk == end) break;
    p = brk + 1;
    if (*brk == '\r' && p < end && *p == '\n') ++p;  // CR LF is one break
  }
  return false;
}

void CleanSpotLine(std::string& line) {
  const std::string copy = line;
  CleanSpotLine(copy, line);
}

void CleanSpotLine(std::string_view source, std::string& line) {
  const std::size_t g1 = source.find('>');
  if (g1 == npos) throw ClusterError("spot line without the end of its link");
  const std::string_view text = source.substr(g1 + 1);
  const std::size_t ampersand = text.find('&');
  const bool tagLeftOut = CopyCleaned(text, line, ampersand);
  // The entity steps, in their order, grouped into passes as ReplaceEntities allows. Each pattern
  // holds an "&", and no step makes one, so they end as soon as none is left.
  if (ampersand != npos && ReplaceEntities(line, {{"&lt;", "<"}, {"&gt;", ">"},
                                                  {"v&amp;#228;", ""}}) &&
      ReplaceEntities(line, {{"h&amp;#228;", ""}}))
    ReplaceEntities(line, {{"&quot;", ""}});
  if (tagLeftOut) return;
  const std::size_t l = line.find('<');
  const std::size_t g = l == npos ? npos : line.find('>', l);
  if (g == npos) throw ClusterError("spot line without its closing tag");
  line.erase(l, g - l);
}

void ReadSpotColumns(std::string& cleaned, char timeSeparator, SpotColumns& out) {
  Span spotter = TrimmedColumn(cleaned, 1, 10);
  const Span frequency = TrimmedColumn(cleaned, 11, 23);
  const Span callsign = TrimmedColumn(cleaned, 25, 36);
  const Span comment = TrimmedColumn(cleaned, 36, 71);
  Span time = TrimmedColumn(cleaned, 72, 76);
  for (const Span& column : {spotter, frequency, callsign, comment, time})
    BlankControls(cleaned.data(), column);
  // Every "-@" of the spotter deleted, within its column.
  char* const s = cleaned.data() + spotter.start;
  std::size_t write = 0;
  for (std::size_t read = 0; read < spotter.size; ++read) {
    if (s[read] == '-' && read + 1 < spotter.size && s[read + 1] == '@')
      ++read;
    else
      s[write++] = s[read];
  }
  spotter.size = write;
  // The time starts at or after the end of every other column, and nothing after it is read: the
  // line ends with it, and the time separator goes in after its first two characters (after all
  // of a shorter time).
  const std::size_t at = time.start + std::min<std::size_t>(2, time.size);
  const std::size_t timeEnd = time.start + time.size;
  cleaned.resize(timeEnd + 1);
  char* const t = cleaned.data();
  std::memmove(t + at + 1, t + at, timeEnd - at);
  t[at] = timeSeparator;
  ++time.size;
  const char* const line = cleaned.data();
  out.spotter = {line + spotter.start, spotter.size};
  out.frequency = {line + frequency.start, frequency.size};
  out.callsign = {line + callsign.start, callsign.size};
  out.comment = {line + comment.start, comment.size};
  out.time = {line + time.start, time.size};
}

void ParseSpotLine(std::string_view line, char timeSeparator, std::string& work, SpotColumns& out) {
  CleanSpotLine(line, work);
  ReadSpotColumns(work, timeSeparator, out);
}

std::int32_t FrequencyToKHz(std::string_view text) {
  if (TrimBlank(text).empty()) return 0;
  // Read as the text without its "." would be read as a whole number: an optional sign, then
  // digits only, in the 32-bit range; otherwise the value is 1.
  std::size_t i = 0;
  while (i < text.size() && text[i] == '.') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative || (i < text.size() && text[i] == '+')) ++i;
  std::int64_t value = 0;
  bool digits = false, fits = true;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') continue;
    if (c < '0' || c > '9') break;
    digits = true;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{1} << 31) fits = false, value = std::int64_t{1} << 31;
  }
  if (negative) value = -value;
  if (!digits || i != text.size() || !fits || value > INT32_MAX) value = 1;
  return static_cast<std::int32_t>(value / 10);
}

}  // namespace zv
