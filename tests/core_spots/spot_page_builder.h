// Builds spots pages in the service's format for the tests.
#pragma once

#include <string>
#include <vector>

namespace zv::testing {

// Fields are used exactly as given, with no checks, so tests can build odd or malformed lines.
struct PageSpot {
  std::string spotter, frequency, callsign, comment, time;
};

// Padding only: a longer string is kept whole rather than cut, so an overlong field pushes the
// columns after it to the right.
inline std::string Padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// One spot line as the page writes it, without its line end.
inline std::string SpotLine(const PageSpot& s) {
  // Column widths are 10, 13, 11 and 35. The callsign appears twice, unpadded in the link target
  // and padded as the link text. The time comes last and is not padded.
  return "<font color=\"#000080\">" + Padded(s.spotter, 10) + Padded(s.frequency, 13) +
         "<a href=\"/Dx.aspx?call=" + s.callsign + "\" target=\"_blank\">" +
         Padded(s.callsign, 11) + "</a> " + Padded(s.comment, 35) + s.time + "</font>";
}

inline std::string PageWithLines(const std::vector<std::string>& lines,
                                 const std::string& lineEnd = "\n") {
  std::string page =
      "<html><head><title>DX Tarvik</title></head><body>\n<h3>Last spots</h3>\n"
      "<pre>Spotter   Freq.        DX          Comment                             Time<br>";
  // With no spot lines, a second "<br>" directly follows the header's "<br>".
  if (lines.empty()) page += "<br>";
  // Every line, the last one included, ends with lineEnd, so a test can pass "\r\n" for a whole
  // page.
  for (const std::string& l : lines) page += l + lineEnd;
  page += "<br></pre>\n</body></html>\n";
  return page;
}

inline std::string Page(const std::vector<PageSpot>& spots, const std::string& lineEnd = "\n") {
  std::vector<std::string> lines;
  for (const PageSpot& s : spots) lines.push_back(SpotLine(s));
  return PageWithLines(lines, lineEnd);
}

}  // namespace zv::testing
