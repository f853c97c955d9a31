/*
 * Reads and rewrites the grid's section of an initialisation file as raw text. SplitLines records
 * each line's byte range, FindSection locates the section by its header, and IniSectionLines
 * parses the key=value pairs for ReadGridLayout. WriteGridLayout uses the same byte ranges to
 * splice a newly built section into the rest of the file, which is left untouched.
 */
#include "layout_file.h"

#include <algorithm>

#include "core/spots/number_text.h"
#include "core/spots/text_util.h"

namespace zv {

namespace {

bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded; code page 1251 letters must match byte for byte.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// One line of the file: its text without the line end, and where it starts and ends (the end
// taking the line end).
struct Line {
  std::string_view text;
  std::size_t begin, end;
};

std::vector<Line> SplitLines(std::string_view file) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < file.size()) {
    std::size_t lf = file.find('\n', pos);
    // The end includes the '\n', so the next line starts right after it. A last line with no line
    // end stops at the file's end, and an empty file gives no lines.
    const std::size_t end = lf == std::string_view::npos ? file.size() : lf + 1;
    std::string_view text = file.substr(pos, (lf == std::string_view::npos ? file.size() : lf) - pos);
    // A "\r\n" ending loses its '\r' from the text but not from the byte range.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({text, pos, end});
    pos = end;
  }
  return lines;
}

// The section name of a header line "[name]", or nothing.
bool SectionHeader(std::string_view line, std::string_view& name) {
  line = TrimBlank(line);
  if (line.size() < 2 || line.front() != '[') return false;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  // Any text after the first ']' is ignored, and "[]" gives an empty name.
  name = TrimBlank(line.substr(1, close - 1));
  return true;
}

// The lines of the section: [first, last) indexes into `lines` after its header; first is npos
// when there is no such section.
std::pair<std::size_t, std::size_t> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    // Only the first section with that name counts; its lines run to the next header or the end of
    // the file.
    if (!SectionHeader(lines[i].text, name) || !EqualsAsciiIgnoreCase(name, section)) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && !SectionHeader(lines[j].text, name)) ++j;
    return {i, j};
  }
  return {std::string_view::npos, std::string_view::npos};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> IniSectionLines(std::string_view file, std::string_view section) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::vector<Line> lines = SplitLines(file);
  const auto [header, end] = FindSection(lines, section);
  if (header == std::string_view::npos) return out;
  for (std::size_t i = header + 1; i < end; ++i) {
    const std::string_view line = TrimBlank(lines[i].text);
    // Only the first '=' splits key from value, so a value may itself contain '='. Repeated keys
    // are all kept, in order.
    if (line.empty() || line.front() == ';') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    out.emplace_back(std::string(TrimBlank(line.substr(0, eq))), std::string(TrimBlank(line.substr(eq + 1))));
  }
  return out;
}

GridLayoutRead ReadGridLayout(std::string_view file) {
  GridLayoutRead result;
  const auto lines = IniSectionLines(file, kGridLayoutSection);
  result.hasLines = !lines.empty();
  for (const auto& [key, value] : lines) {
    const std::size_t first = value.find(kGridKeyDelimiter);
    if (first == std::string::npos) {
      // One line without ';' voids the whole section, so a half-read layout is never returned.
      result.delimiterMissing = true;
      result.columns.clear();
      return result;
    }
    ColumnEntry entry;
    entry.field = key;
    const std::string_view rest = std::string_view(value).substr(first + 1);
    const std::size_t second = rest.find(kGridKeyDelimiter);
    entry.title = std::string(rest.substr(0, second));
    if (second != std::string_view::npos) {
      const std::string_view flag = rest.substr(second + 1);
      // Only an exact "T" before any further ';' marks the column read-only; "t" or "True" do not.
      entry.readOnly = flag.substr(0, flag.find(kGridKeyDelimiter)) == "T";
    }
    const auto width = ParseWholeNumber(std::string_view(value).substr(0, first));
    const auto field = FieldByName(key);
    // When the width text is not a whole number, the field's default width is used, or 10 when the
    // key names no field. An entry with an unknown key is still kept here; ApplyColumnList drops
    // it later.
    entry.widthChars = width ? std::clamp(*width, 0, kMaxColumnWidthChars)
                             : field ? DefaultWidthChars(*field) : 10;
    result.columns.push_back(std::move(entry));
  }
  return result;
}

std::string WriteGridLayout(std::string_view file, const std::vector<GridColumn>& columns) {
  if (columns.empty()) return std::string(file);
  std::string section = std::string("[") + kGridLayoutSection + "]\r\n";
  for (const GridColumn& c : columns) {
    // Each line is written as name=width;title;T or F and ends in "\r\n", the form ReadGridLayout
    // parses.
    section += Info(c.field).name;
    section += '=' + std::to_string(c.widthChars) + kGridKeyDelimiter + c.title + kGridKeyDelimiter +
               (c.readOnly ? "T" : "F") + "\r\n";
  }
  const std::vector<Line> lines = SplitLines(file);
  const auto [header, end] = FindSection(lines, kGridLayoutSection);
  if (header == std::string_view::npos) {
    std::string out(file);
    // A file that does not end in a line end gets "\r\n" first, so the new header starts on its
    // own line.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out + section;
  }
  // Blank lines closing the section stay where they are, in front of the next section.
  std::size_t last = end;
  while (last > header + 1 && TrimBlank(lines[last - 1].text).empty()) --last;
  // The old header and its lines, up to the trailing blank lines, are replaced. Everything before
  // the header and from `to` onward is copied unchanged.
  const std::size_t from = lines[header].begin;
  const std::size_t to = last < lines.size() ? lines[last].begin : file.size();
  std::string out(file.substr(0, from));
  out += section;
  if (to < file.size()) {
    out.append(file.substr(to));
  }
  return out;
}

}  // namespace zv
