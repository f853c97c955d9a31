#include "spot_page.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "errors.h"
#include "text_util.h"

namespace zv {
namespace {

constexpr auto npos = std::string_view::npos;

// Replaces every match of pattern (ASCII case ignored) by replacement, which is not longer, in
// place. Matches are looked for in the original text only: the write position never passes the
// read position, so what lies ahead of the read position is still the original.
void ReplaceAllIgnoreCase(std::string& s, std::string_view pattern, std::string_view replacement) {
  std::size_t pos = FindIgnoreCase(s, pattern, 0);
  if (pos == npos) return;
  std::size_t read = pos, write = pos;
  while (pos != npos) {
    std::memmove(&s[write], &s[read], pos - read);
    write += pos - read;
    std::memcpy(&s[write], replacement.data(), replacement.size());
    write += replacement.size();
    read = pos + pattern.size();
    pos = FindIgnoreCase(s, pattern, read);
  }
  std::memmove(&s[write], s.data() + read, s.size() - read);
  s.resize(write + s.size() - read);
}

// Copy(text, start, length) with a 1-based start: what there is of that range.
std::string_view Column(std::string_view s, std::size_t start, std::size_t length) {
  if (start - 1 >= s.size()) return {};
  return s.substr(start - 1, length);
}

}  // namespace

std::string_view CutSpotBlock(std::string_view page) {
  const std::size_t p1 = page.find("<pre>");
  const std::size_t b1 = p1 == npos ? npos : page.find("<br>", p1);
  const std::size_t p2 = page.find("</pre>");
  const std::size_t b2 = p2 == npos ? npos : page.find("<br>", p2 >= 20 ? p2 - 20 : 0);
  if (p1 == npos || b1 == npos || p2 == npos || b2 == npos) throw ClusterError();
  const std::size_t start = b1 + 4;
  if (b2 <= start) return {};
  return page.substr(start, b2 - start);
}

void SplitSpotLines(std::string_view block, std::vector<std::string_view>& lines) {
  lines.clear();
  const char* p = block.data();
  const char* const end = p + block.size();
  while (p < end) {
    // The next break is the first CR or LF; LF is by far the commoner.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* stop = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
    const char* brk = cr ? cr : stop;
    const std::string_view line(p, brk - p);
    if (!TrimBlank(line).empty()) lines.push_back(line);
    if (brk == end) break;
    p = brk + 1;
    if (*brk == '\r' && p < end && *p == '\n') ++p;  // CR LF is one break
  }
}

void CleanSpotLine(std::string& line) {
  const std::string copy = line;
  CleanSpotLine(copy, line);
}

void CleanSpotLine(std::string_view source, std::string& line) {
  const std::size_t g1 = source.find('>');
  if (g1 == npos) throw ClusterError();
  line.assign(source.data() + g1 + 1, source.size() - g1 - 1);
  ReplaceAllIgnoreCase(line, "</A>", "");
  // The entity replacements all begin at an "&" (or the letter before one); deleting "</A>" cannot
  // make one, so a line without "&" skips them.
  if (line.find('&') != npos) {
    ReplaceAllIgnoreCase(line, "&lt;", "<");
    ReplaceAllIgnoreCase(line, "&gt;", ">");
    ReplaceAllIgnoreCase(line, "v&amp;#228;", "");
    ReplaceAllIgnoreCase(line, "h&amp;#228;", "");
    ReplaceAllIgnoreCase(line, "&quot;", "");
  }
  const std::size_t l = line.find('<');
  const std::size_t g = l == npos ? npos : line.find('>', l);
  if (g == npos) throw ClusterError();
  line.erase(l, g - l);
}

void ReadSpotColumns(std::string_view cleaned, char timeSeparator, SpotColumns& out) {
  const std::string_view spotter = TrimBlank(Column(cleaned, 1, 10));
  out.spotter.clear();
  for (std::size_t i = 0; i < spotter.size(); ++i) {
    if (spotter[i] == '-' && i + 1 < spotter.size() && spotter[i + 1] == '@') {
      ++i;
      continue;
    }
    out.spotter += spotter[i];
  }
  const std::string_view frequency = TrimBlank(Column(cleaned, 11, 13));
  out.frequency.assign(frequency.data(), frequency.size());
  const std::string_view callsign = TrimBlank(Column(cleaned, 25, 12));
  out.callsign.assign(callsign.data(), callsign.size());
  const std::string_view comment = TrimBlank(Column(cleaned, 36, 36));
  out.comment.assign(comment.data(), comment.size());
  const std::string_view time = TrimBlank(Column(cleaned, 72, 5));
  out.time.assign(time.data(), time.size());
  out.time.insert(std::min<std::size_t>(2, out.time.size()), 1, timeSeparator);
}

void ParseSpotLine(std::string_view line, char timeSeparator, std::string& work, SpotColumns& out) {
  CleanSpotLine(line, work);
  ReadSpotColumns(work, timeSeparator, out);
}

std::int32_t FrequencyToKHz(std::string_view text) {
  if (TrimBlank(text).empty()) return 0;
  std::string digits;
  digits.reserve(text.size());
  for (char c : text)
    if (c != '.') digits += c;
  std::string_view s = digits;
  const bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);  // from_chars reads no plus sign
  std::int32_t value = 1;
  const std::size_t first = !plus && !s.empty() && s.front() == '-' ? 1 : 0;
  if (s.size() > first && s[first] >= '0' && s[first] <= '9') {
    std::int32_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) value = v;
  }
  return value / 10;
}

}  // namespace zv
