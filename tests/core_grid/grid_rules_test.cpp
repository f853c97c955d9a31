// The spot grid's rules that need no window: the column list, the width formulas, the order of
// the cell colouring and which host answers it asks for, and letter case in code page 1251.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/grid/cell_colors.h"
#include "core/grid/column_list.h"
#include "core/persist/cp1251.h"
#include "core/spots/texts.h"

namespace zv {
namespace {

// The start list gives eleven columns, each editable and titled with its field's own name, with
// the widths below given in characters.
TEST(ColumnList, StartListAppliesElevenColumnsInOrder) {
  const auto columns = ApplyColumnList(StartColumnList());
  ASSERT_EQ(11u, columns.size());
  const Field expected[] = {Field::Spotter, Field::Utc,  Field::Band,      Field::Frequency,
                            Field::Mode,    Field::Callsign, Field::Country, Field::Dxcc,
                            Field::Continent, Field::Distance, Field::Comment};
  const int widths[] = {8, 5, 8, 7, 5, 8, 14, 4, 4, 7, 16};
  for (size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(expected[i], columns[i].field) << i;
    EXPECT_EQ(widths[i], columns[i].widthChars) << i;
    EXPECT_EQ(Info(expected[i]).name, columns[i].title) << i;
    EXPECT_FALSE(columns[i].readOnly);
  }
}

// Entries are matched by field name, and "Nope" matches no field, so it is dropped. The second
// callsign entry is dropped too: the first entry for a field wins and keeps its width, title and
// read-only flag as given.
TEST(ColumnList, MissingFieldsAreSkippedAndAnEmptyListShowsEveryField) {
  const std::vector<ColumnEntry> list = {
      {"Nope", 5, "X", false}, {text::kFieldCallsign, 12, "Call", true}, {text::kFieldUtc, 3, "T", false},
      {text::kFieldCallsign, 4, "again", false}};
  const auto columns = ApplyColumnList(list);
  ASSERT_EQ(2u, columns.size());
  EXPECT_EQ(Field::Callsign, columns[0].field);
  EXPECT_EQ(12, columns[0].widthChars);
  EXPECT_EQ("Call", columns[0].title);
  EXPECT_TRUE(columns[0].readOnly);
  EXPECT_EQ(Field::Utc, columns[1].field);

  // An empty list gives every field in FieldAt order, each titled with its field's name and with a
  // width above zero.
  const auto all = ApplyColumnList({});
  ASSERT_EQ(static_cast<size_t>(kFieldCount), all.size());
  for (int i = 0; i < kFieldCount; ++i) {
    EXPECT_EQ(FieldAt(i).field, all[i].field);
    EXPECT_EQ(FieldAt(i).name, all[i].title);
    EXPECT_GT(all[i].widthChars, 0);
  }
}

// ColumnPixels(8, 6) is 8*6+4 = 52, so 52 pixels read back as 8 characters and 58 as 9. With a
// zero width of 12, a remainder of 9 reaches the last 3 pixels of a character and rounds up to 11,
// while 8 stays at 10.
TEST(ColumnList, PixelWidthsAndTheOperatorsResizeRoundTrip) {
  struct Case { int pixels, zero, chars; } cases[] = {
      {8 * 6 + 4, 6, 8},   // exactly 8 characters
      {8 * 6 + 4 + 2, 6, 8},
      {8 * 6 + 4 + 6, 6, 9},
      {4, 6, 0},
      {10 * 7 + 4 + 3, 7, 10},  // w0 div 2 - 3 = 0: whole characters only
      {10 * 12 + 4 + 9, 12, 11},  // w0 div 2 - 3 = 3: the last 3 pixels of a character round up
      {10 * 12 + 4 + 8, 12, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(c.chars, WidthCharsFromPixels(c.pixels, c.zero)) << c.pixels << "/" << c.zero;
  // Converting characters to pixels and back gives the same count for every pairing of these
  // widths and zero widths.
  for (int chars : {1, 4, 8, 16})
    for (int zero : {5, 6, 7, 8, 12}) EXPECT_EQ(chars, WidthCharsFromPixels(ColumnPixels(chars, zero), zero));
  EXPECT_EQ(8 * 6 + 4, ColumnPixels(8, 6));
}

// A host that records what it was asked, in order.
class RecordingHost : public CellColourHost {
 public:
  // Each override appends one letter to asked, so a case can check which host questions were put
  // and in what order: H highlight, T threshold, D distance colour, S selected-row colour.
  bool highlight = true;
  std::int32_t threshold = 5000;
  std::string asked;
  bool DistanceHighlight() override { asked += "H"; return highlight; }
  std::int32_t DistanceThreshold() override { asked += "T"; return threshold; }
  Colour DistanceColor() override { asked += "D"; return 0x00C0FFEE; }
  Colour SelectedRowColor() override { asked += "S"; return 0x00ABCDEF; }
};

struct Row : CellRow {
  std::int32_t distance = 0;
  bool newCont = false, newDxcc = false;
  // Counts calls to Distance, so the test can require exactly one read when highlighting is on and
  // none when it is off.
  mutable int distanceReads = 0;
  std::int32_t Distance() const override { ++distanceReads; return distance; }
  bool NewCont() const override { return newCont; }
  bool NewDxcc() const override { return newDxcc; }
};

// Three system colours, used below as the expected window, highlight and highlight-text values.
const SystemColours kSystem{0x00FFFFFF, 0x00800000, 0x00FFFFFE};

TEST(CellColours, TheRulesInOrderWithTheHostAskedOnlyWhenNeeded) {
  struct Case {
    const char* what;
    bool highlight;
    std::int32_t distance;
    bool newCont, newDxcc;
    const char* field;
    bool marked, selected;
    Colour brush;
    std::optional<Colour> font;
    // Traces: at threshold 5000 a distance of 5000 is not far and 5001 is, giving the distance
    // brush, a black font and a D. With highlighting off only H is asked. A new continent reddens
    // only the continent cell, and a new entity only the DXCC cell. A selected row takes the
    // highlight colours over everything, yet D is still asked when far. A marked row asks S unless
    // it is also selected.
    const char* asked;
  } cases[] = {
      {"near", true, 5000, false, false, text::kFieldCallsign, false, false, kSystem.window, std::nullopt, "HT"},
      {"far", true, 5001, false, false, text::kFieldCallsign, false, false, 0x00C0FFEE, kBlack, "HTD"},
      {"highlight off", false, 9999, false, false, text::kFieldCallsign, false, false, kSystem.window, std::nullopt, "H"},
      {"new continent", true, 10, true, false, text::kFieldContinent, false, false, kSystem.window, kRed, "HT"},
      {"new continent, other cell", true, 10, true, false, text::kFieldDxcc, false, false, kSystem.window, std::nullopt, "HT"},
      {"new entity", true, 10, false, true, text::kFieldDxcc, false, false, kSystem.window, kRed, "HT"},
      {"far and new continent", true, 6000, true, false, text::kFieldContinent, false, false, 0x00C0FFEE, kRed, "HTD"},
      {"current row wins", true, 6000, true, false, text::kFieldContinent, false, true, kSystem.highlight, kSystem.highlightText, "HTD"},
      {"marked", true, 10, false, false, text::kFieldUtc, true, false, 0x00ABCDEF, kBlack, "HTS"},
      {"marked and current", true, 10, false, false, text::kFieldUtc, true, true, kSystem.highlight, kSystem.highlightText, "HT"},
      {"by field name, not title", true, 10, true, false, "Cont.", false, false, kSystem.window, std::nullopt, "HT"},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    host.highlight = c.highlight;
    Row row;
    row.distance = c.distance;
    row.newCont = c.newCont;
    row.newDxcc = c.newDxcc;
    const CellColours got = DecideCellColours(host, row, c.field, c.marked, c.selected, kSystem);
    EXPECT_EQ(c.brush, got.brush) << c.what;
    EXPECT_EQ(c.font, got.font) << c.what;
    EXPECT_EQ(c.asked, host.asked) << c.what;
    // The distance is read once per decision when highlighting is on, and never when it is off.
    EXPECT_EQ(c.highlight ? 1 : 0, row.distanceReads) << c.what;
  }
}

// Latin letters and the CP1251 pair A8/B8 fold to equal. A trailing space makes strings unequal,
// and non-letters differing only by bit 0x20, like "[" and "{", do not fold.
TEST(Cp1251Case, LatinAndCyrillicLettersFold) {
  EXPECT_TRUE(EqualsIgnoreCase1251(text::kFieldCallsign, "\xEF\xEE\xE7\xFB\xE2\xED\xEE\xE9"));  // позывной
  EXPECT_TRUE(EqualsIgnoreCase1251("dxcc", text::kFieldDxcc));
  EXPECT_TRUE(EqualsIgnoreCase1251("\xA8", "\xB8"));  // Ё ё
  EXPECT_FALSE(EqualsIgnoreCase1251(text::kFieldCallsign, text::kFieldCountry));
  EXPECT_FALSE(EqualsIgnoreCase1251("UTC", "UTC "));
  EXPECT_FALSE(EqualsIgnoreCase1251("[", "{"));  // not letters
}

}  // namespace
}  // namespace zv
