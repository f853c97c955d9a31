// The spots page: cutting the block, splitting it into lines, cleaning a line, its columns.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "separators_param.h"
#include "spot_page_builder.h"
#include "core/spots/errors.h"
#include "core/spots/spot_page.h"

namespace zv {
namespace {

using testing::PageSpot;

struct CutCase {
  const char* name;
  std::string page;
  bool fails;
  std::string block;
};

TEST(CutSpotBlock, MarkersAndBounds) {
  const std::string tail16 = std::string(16, 'x');
  const CutCase cases[] = {
      {"normal", "<pre>head<br>line one xxxxxxxxxx\nline two yyyyyyyyyy\n<br></pre>", false,
       "line one xxxxxxxxxx\nline two yyyyyyyyyy\n"},
      {"text before the first br after pre is skipped", "<br><pre>a<br>b<br>c<br>" + tail16 +
       "</pre>", false, "b<br>c"},
      {"no pre", "<br>L1\n<br></pre>", true, ""},
      {"no br after pre", "<br><pre>L1\n</pre>", true, ""},
      {"no closing pre", "<pre>a<br>L1\n<br>", true, ""},
      {"no br from 20 before closing pre", "<pre>a<br>" + std::string(30, 'y') + "</pre>", true,
       ""},
      {"only br lies within the last 20", "<pre><br>abc</pre>", false, ""},
      {"closing pre near the start", "</pre><br><pre><br>x", false, ""},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fails) {
      EXPECT_THROW(CutSpotBlock(c.page), ClusterError);
    } else {
      EXPECT_EQ(CutSpotBlock(c.page), c.block);
    }
  }
}

TEST(SplitSpotLines, LineEndsAndBlankLines) {
  struct Case {
    const char* name;
    std::string block;
    std::vector<std::string> lines;
  } cases[] = {
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF gives the same lines", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR ends a line", "a\rb", {"a", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "b"}},
      {"blank lines skipped", "\n \t\na\n\n  \nb", {"a", "b"}},
      {"text after the last break", "a\nb", {"a", "b"}},
      {"empty block", "", {}},
      {"a line of spaces around text stays whole", "  a  \n", {"  a  "}},
  };
  std::vector<std::string_view> lines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitSpotLines(c.block, lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
  }
}

TEST(CleanSpotLine, ReplacementsInOrderWithoutRescanning) {
  struct Case {
    const char* name;
    std::string line, cleaned;
  } cases[] = {
      {"opening tag and anchor", "<f>AB<a href=x>CD</a>EF", "AB>CDEF"},
      {"closing anchor in any case", "<f>X<b>1</A>2</a>3</A>", "X>123"},
      {"entities", "<f>a<b>&LT;x&gt;&quot;y&Quot;", "a><x>y"},
      {"umlaut entities deleted", "<f>a<b>Bv&amp;#228;H&AMP;#228;c", "a>Bc"},
      {"a deletion can complete a later pattern", "<f>a<b>&l</A>t;", "a><"},
      {"no rescanning of the result", "<f>a<b>vv&amp;#228;&amp;#228;", "a>v&amp;#228;"},
      {"an inserted < counts for the last step", "<f>&lt;q>r<s>", ">r<s>"},
      {"only the first tag after the first > goes", "<f>a<b>c<d>e", "a>c<d>e"},
      {"the > of a closing anchor does not end the tag", "<f>a<b</A>c>d", "a>d"},
      {"a closing anchor before the tag", "<f>a</a><b>c", "a>c"},
      {"an entity makes the end of the tag", "<f>a<b&gt;c>d", "a>c>d"},
      {"an entity makes a tag before it", "<f>&lt;a>b<c>d", ">b<c>d"},
      {"entities after the tag", "<f>a<b>c&lt;d&quot;>", "a>c<d>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.line;
    CleanSpotLine(line);
    EXPECT_EQ(line, c.cleaned);
  }
}

// The cleaning steps done literally one after another, each over the whole line.
std::string CleanStepByStep(std::string line) {
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c += 32;
    return s;
  };
  auto replaceAll = [&](const std::string& pattern, const std::string& by) {
    std::string out;
    const std::string low = lower(line);
    std::size_t read = 0;
    for (std::size_t at; (at = low.find(pattern, read)) != std::string::npos;
         read = at + pattern.size())
      out += line.substr(read, at - read) + by;
    line = out + line.substr(read);
  };
  const std::size_t g1 = line.find('>');
  if (g1 == std::string::npos) return "fails";
  line.erase(0, g1 + 1);
  replaceAll("</a>", "");
  replaceAll("&lt;", "<");
  replaceAll("&gt;", ">");
  replaceAll("v&amp;#228;", "");
  replaceAll("h&amp;#228;", "");
  replaceAll("&quot;", "");
  const std::size_t l = line.find('<');
  const std::size_t g = l == std::string::npos ? l : line.find('>', l);
  if (g == std::string::npos) return "fails";
  return line.erase(l, g - l);
}

TEST(CleanSpotLine, SameAsTheStepsOneByOne) {
  // Lines made of the patterns, their pieces and their neighbours, so that deletions join pieces
  // into patterns of the same step, of later steps and of earlier ones.
  const char* const pieces[] = {"<", ">", "</a>", "</A>", "&lt;", "&GT;", "&l", "t;", "&g",
                                "v&amp;#228;", "h&AMP;#228;", "v&amp;#22", "8;", "&amp;#228;",
                                "&quot;", "&q", "uot;", "&", "v", "H", "x", " ", "</", "a>"};
  std::mt19937 random(12);
  std::string work;
  for (int i = 0; i < 20000; ++i) {
    // Most lines have the markers the cleaning needs; some lack them.
    std::string line = i % 8 ? "<f>" : "";
    for (int n = random() % 12; n >= 0; --n) line += pieces[random() % std::size(pieces)];
    if (i % 8) line += "<b>";
    std::string got;
    try {
      CleanSpotLine(line, work);
      got = work;
    } catch (const ClusterError&) {
      got = "fails";
    }
    ASSERT_EQ(got, CleanStepByStep(line)) << line;
  }
}

TEST(CleanSpotLine, MissingMarkersFail) {
  for (const std::string line : {"no tag at all", "<f>no second tag", "<f>open < never closed",
                                 "<f>closed > before < only"}) {
    SCOPED_TRACE(line);
    std::string l = line;
    EXPECT_THROW(CleanSpotLine(l), ClusterError);
  }
}

class SpotColumnsTest : public testing::WithSeparators {};

// The columns' texts, compared as a whole.
struct ColumnTexts {
  std::string spotter, frequency, callsign, comment, time;
  bool operator==(const ColumnTexts& o) const {
    return spotter == o.spotter && frequency == o.frequency && callsign == o.callsign &&
           comment == o.comment && time == o.time;
  }
};

std::ostream& operator<<(std::ostream& os, const ColumnTexts& c) {
  return os << '[' << c.spotter << "|" << c.frequency << "|" << c.callsign << "|" << c.comment
            << "|" << c.time << ']';
}

ColumnTexts Texts(const SpotColumns& c) {
  return {std::string(c.spotter), std::string(c.frequency), std::string(c.callsign),
          std::string(c.comment), std::string(c.time)};
}

TEST_P(SpotColumnsTest, ColumnsOfPageLines) {
  const char sep = seps().time;
  const std::string t = std::string(1, sep);
  struct Case {
    const char* name;
    std::string line;
    ColumnTexts want;
  } cases[] = {
      {"a full line",
       testing::SpotLine({"RA3XYZ-@", "14025.0", "DL1ABC", "CQ up 5", "1234Z"}),
       {"RA3XYZ", "14025.0", "DL1ABC", "CQ up 5", "12" + t + "34Z"}},
      {"every -@ goes from the spotter",
       testing::SpotLine({"K1-@AB-@", "7003.5", "UA9ABC", "", "0001Z"}),
       {"K1AB", "7003.5", "UA9ABC", "", "00" + t + "01Z"}},
      {"long callsign reaches column 36",
       testing::SpotLine({"W1AW", "144300.0", "VK0ABCDEFGHI", "tnx", "2359Z"}),
       {"W1AW", "144300.0", "VK0ABCDEFGHI", "I tnx", "23" + t + "59"}},
      {"a line of 50 characters",
       "<f>" + std::string("SPOTTER   14000.0      <a>CALL        comment here  "),
       {"SPOTTER", "14000.0", "CALL", "comment here", t}},
      {"time of one character", "<f>" + std::string(23, 'S') + "<a>" + std::string(47, ' ') + "7",
       {"SSSSSSSSSS", "SSSSSSSSSSSSS", "", "", "7" + t}},
      {"entities in the comment", testing::SpotLine({"A", "1.0", "B", "&lt;QRP&gt; &quot;x&quot;",
                                                     "1200Z"}),
       // The columns are fixed on the cleaned line: the time moves into the comment.
       {"A", "1.0", "B", "<QRP> x" + std::string(10, ' ') + "1200Z</font>", t}},
  };
  std::string work;
  SpotColumns got;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParseSpotLine(c.line, sep, work, got);
    EXPECT_EQ(Texts(got), c.want);
  }
}

// The columns as copies of the line, each taken, trimmed and changed on its own.
ColumnTexts ColumnsOneByOne(const std::string& cleaned, char sep) {
  auto column = [&](std::size_t start, std::size_t length) {
    std::string c = start - 1 < cleaned.size() ? cleaned.substr(start - 1, length) : "";
    const auto blank = [](char ch) { return static_cast<unsigned char>(ch) <= 32; };
    while (!c.empty() && blank(c.back())) c.pop_back();
    while (!c.empty() && blank(c.front())) c.erase(0, 1);
    for (char& ch : c)
      if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    return c;
  };
  ColumnTexts t{column(1, 10), column(11, 13), column(25, 12), column(36, 36), column(72, 5)};
  // Left to right, without looking again at what a deletion joins.
  for (std::size_t at = 0; (at = t.spotter.find("-@", at)) != std::string::npos;)
    t.spotter.erase(at, 2);
  t.time.insert(std::min<std::size_t>(2, t.time.size()), 1, sep);
  return t;
}

TEST_P(SpotColumnsTest, SameAsEachColumnCopiedOnItsOwn) {
  // Lines of every length up to past the time column, made of blanks, text and the pieces of
  // "-@", so that columns are blank, cut short by the line's end and trimmed at their bounds.
  // Half the bytes are spaces, so that blank runs are long and end at every place; the others
  // include the bytes either side of 32 and of 127.
  const char pieces[] = {' ', '\t', '\x01', '\0', '\x1F', '!', 'x', '7', '-', '@', '\x7F',
                         '\x80', '\xA0', '\xFF'};
  std::mt19937 random(7);
  std::string cleaned, work;
  SpotColumns got;
  for (int i = 0; i < 20000; ++i) {
    cleaned.assign(random() % 90, ' ');
    for (char& c : cleaned)
      if (random() % 2) c = pieces[random() % std::size(pieces)];
    const ColumnTexts want = ColumnsOneByOne(cleaned, seps().time);
    work = cleaned;
    ReadSpotColumns(work, seps().time, got);
    ASSERT_EQ(Texts(got), want) << '"' << cleaned << '"';
  }
}

TEST_P(SpotColumnsTest, TrimmingStopsAtByte32) {
  // Control characters go with the spaces; a CP1251 no-break space (0xA0) is text.
  SpotColumns got;
  std::string cleaned = "\t\x01K1ABC\x1f" + std::string(15, ' ') + ">" + std::string(11, ' ') +
                        " \xA0note\xA0";
  ReadSpotColumns(cleaned, seps().time, got);
  EXPECT_EQ(got.spotter, "K1ABC");
  EXPECT_EQ(got.comment, "\xA0note\xA0");
}

TEST_P(SpotColumnsTest, ControlBytesInsideAColumnBecomeSpaces) {
  // A hostile page: NUL, ESC, BEL and the like inside every column reach the
  // table as spaces; bytes of 127 and above are text.
  using namespace std::string_literals;
  const std::string line = testing::SpotLine(
      {"R\x1b[2JA"s, "140\x00" "25.0"s, "DL\x07" "1AB"s, "CQ\x00\x01\x1f\x7f\x80up"s,
       "12\x1b" "4Z"s});
  std::string work;
  SpotColumns got;
  ParseSpotLine(line, seps().time, work, got);
  const std::string t(1, seps().time);
  EXPECT_EQ(Texts(got), (ColumnTexts{"R [2JA", "140 25.0", "DL 1AB", "CQ   \x7f\x80up",
                                     "12" + t + " 4Z"}));
}

ZEDEVEZE_BOTH_SEPARATORS(SpotColumnsTest);

TEST(FrequencyToKHz, Cases) {
  const struct {
    const char* text;
    int kHz;
  } cases[] = {
      {"14025.0", 14025}, {"7003.5", 7003}, {"144300.0", 144300}, {"", 0}, {"   ", 0},
      {"14O25.0", 0},     {"abc", 0},       {"1.2.3.4", 123},     {"-70.5", -70}, {"+705", 70},
      {"+-705", 0},       {".-50", -5},     {".+50", 5},          {"-2147483648", -214748364},
      {"2147483648", 0},  {"99999999999", 0},  // out of range reads as 1
  };
  for (const auto& c : cases) EXPECT_EQ(FrequencyToKHz(c.text), c.kHz) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zv
