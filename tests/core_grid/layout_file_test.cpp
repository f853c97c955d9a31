// The grid layout file: reading the grid's section, the warning case, and writing it back with
// every other byte of the file kept.
#include <gtest/gtest.h>

#include <string>

#include "core/grid/layout_file.h"
#include "core/spots/texts.h"

namespace zv {
namespace {

// The texts' field names are the keys on the left of each layout line.
const std::string kCall = text::kFieldCallsign;  // Позывной
const std::string kUtc = text::kFieldUtc;

// Only the grid section's lines become columns, and its name matches in another case here. Names
// and values are trimmed, the line starting with " ;" is skipped, and the third part T or F sets
// readOnly. Lines of [Other] and [Next] are ignored.
TEST(GridLayoutRead, SectionLinesBecomeTheColumnList) {
  const std::string file = "[Other]\r\nx=1;2;F\r\n[mainformwwdbgrid1]\r\n" + kCall + "=12;Call;F\r\n ; comment\r\n" +
                           kUtc + " = 5;UTC;T \r\n[Next]\r\ny=3;4;F\r\n";
  const GridLayoutRead read = ReadGridLayout(file);
  EXPECT_TRUE(read.hasLines);
  EXPECT_FALSE(read.delimiterMissing);
  ASSERT_EQ(2u, read.columns.size());
  EXPECT_EQ(kCall, read.columns[0].field);
  EXPECT_EQ(12, read.columns[0].widthChars);
  EXPECT_EQ("Call", read.columns[0].title);
  EXPECT_FALSE(read.columns[0].readOnly);
  EXPECT_EQ(kUtc, read.columns[1].field);
  EXPECT_EQ(5, read.columns[1].widthChars);
  EXPECT_TRUE(read.columns[1].readOnly);
}

// An empty file, a file without the section, or a section holding only an empty line gives
// hasLines false.
TEST(GridLayoutRead, MissingSectionMissingDelimiterAndBadWidths) {
  EXPECT_FALSE(ReadGridLayout("").hasLines);
  EXPECT_FALSE(ReadGridLayout("[Other]\nA=1;2;F\n").hasLines);
  EXPECT_FALSE(ReadGridLayout("[MainFormwwDBGrid1]\n\n").hasLines);

  // One line lacking ";" sets delimiterMissing and empties the whole list, including the valid UTC
  // line before it.
  const GridLayoutRead broken = ReadGridLayout("[MainFormwwDBGrid1]\nUTC=5;UTC;F\n" + kCall + "=12\nDXCC=4;DXCC;F\n");
  EXPECT_TRUE(broken.hasLines);
  EXPECT_TRUE(broken.delimiterMissing);
  EXPECT_TRUE(broken.columns.empty());

  // A width that is not a whole number gives the field's own width; an unknown field keeps its
  // line (the table skips it when applying the list).
  const GridLayoutRead odd = ReadGridLayout("[MainFormwwDBGrid1]\nUTC=wide;U;F\nGhost=x;G;F\nDXCC=;D\n");
  ASSERT_EQ(3u, odd.columns.size());
  EXPECT_EQ(DefaultWidthChars(Field::Utc), odd.columns[0].widthChars);
  EXPECT_GT(odd.columns[1].widthChars, 0);
  EXPECT_EQ(DefaultWidthChars(Field::Dxcc), odd.columns[2].widthChars);
  EXPECT_EQ("D", odd.columns[2].title);
}

// Widths are clamped to 0..1000, so negatives down to the int minimum give 0 and anything above
// 1000 up to the int maximum gives 1000.
TEST(GridLayoutRead, WidthsAreClampedToAThousandCharacters) {
  const struct {
    const char* width;
    int chars;
  } cases[] = {{"0", 0}, {"1000", 1000}, {"1001", 1000}, {"999999999", 1000}, {"2147483647", 1000},
               {"-1", 0}, {"-2147483648", 0}};
  for (const auto& c : cases) {
    const GridLayoutRead read = ReadGridLayout(std::string("[MainFormwwDBGrid1]\nUTC=") + c.width + ";U;F\n");
    ASSERT_EQ(1u, read.columns.size()) << c.width;
    EXPECT_EQ(c.chars, read.columns[0].widthChars) << c.width;
  }
}

TEST(GridLayoutWrite, ReplacesOnlyTheGridSection) {
  const std::vector<GridColumn> columns = {{Field::Callsign, 12, "Call", false}, {Field::Utc, 5, "UTC", true}};
  const std::string lines = "[MainFormwwDBGrid1]\r\n" + kCall + "=12;Call;F\r\nUTC=5;UTC;T\r\n";
  // Traces: the section is written with CRLF and the canonical name. An existing section in any
  // case is replaced up to the next header, keeping the blank line before [B] and the non-ASCII
  // byte. A missing section is appended, after a CRLF is added to an unterminated last line.
  struct Case { const char* what; std::string before, after; } cases[] = {
      {"empty file", "", lines},
      {"no section, no final line end", "[A]\nk=v", "[A]\nk=v\r\n" + lines},
      {"section in the middle", "; top\n[A]\nk=v\n[MainFormwwDBGrid1]\nold=1;o;F\n\n[B]\nz=\xE9\n",
       "; top\n[A]\nk=v\n" + lines + "\n[B]\nz=\xE9\n"},
      {"section last, name in other case", "[A]\r\nk=v\r\n[MAINFORMWWDBGRID1]\r\nold=1;o;F", "[A]\r\nk=v\r\n" + lines},
  };
  for (const Case& c : cases) EXPECT_EQ(c.after, WriteGridLayout(c.before, columns)) << c.what;
  // An empty column list returns the file unchanged and adds no section.
  EXPECT_EQ("[A]\nk=v\n", WriteGridLayout("[A]\nk=v\n", {}));  // nothing shown: nothing erased

  // What was written reads back as the same columns.
  const GridLayoutRead back = ReadGridLayout(WriteGridLayout("[A]\nk=v\n", columns));
  ASSERT_EQ(2u, back.columns.size());
  EXPECT_EQ(kCall, back.columns[0].field);
  EXPECT_EQ(12, back.columns[0].widthChars);
  EXPECT_TRUE(back.columns[1].readOnly);
}

}  // namespace
}  // namespace zv
