/*
 * Tests the value rules under saving and loading: ordinal formatting, parsing and storing at a
 * property's width; float formatting and parsing with a given decimal separator; and CP1251
 * conversion to and from UTF-8 and UTF-16. Most cases compare one call's result with a literal,
 * and the round-trip tests convert a value there and back.
 */
#include "core/persist/value_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/persist/cp1251.h"

using namespace zv;

TEST(Ordinal, UnsignedHighValuesAreWrittenAsTheirSignedBits) {
  EXPECT_EQ(FormatOrdinal(0), "0");
  EXPECT_EQ(FormatOrdinal(2147483647), "2147483647");
  // Values are taken as their low 32 bits read as signed: 2147483648 gives -2147483648 and
  // 4294967295 gives -1.
  EXPECT_EQ(FormatOrdinal(2147483648LL), "-2147483648");
  EXPECT_EQ(FormatOrdinal(4294967295LL), "-1");
  EXPECT_EQ(FormatOrdinal(-32768), "-32768");
}

TEST(Ordinal, ParsesDecimalIntegersOfThe32BitRangeOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"0", 0},           {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}, {"+5", 5},
      {" 7 ", 7},         {"2147483648", {}},        {"-2147483649", {}},     {"", {}},
      {"-", {}},          {"12a", {}},               {"1.5", {}},             {"0x10", {}},
      {"99999999999", {}}, {"1 2", {}},     {"-000000000000042", -42},
  };
  // An empty optional means failure; a sign, surrounding spaces and leading zeros are accepted,
  // while hex, decimals, inner spaces and anything outside the signed 32-bit range are rejected.
  for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

TEST(Ordinal, ValuesAreStoredInThePropertysWidth) {
  int8_t i8 = 0;
  uint16_t u16 = 0;
  bool flag = false;
  PropValue v;
  v.ordinal = 255;
  // Only the property's width is kept: 255 in one byte read signed is -1, -1 in two unsigned bytes
  // is 65535, and 256 leaves a zero low byte, so the bool is false.
  OrdinalField("I8", PropKind::Int8, i8).write(v);
  EXPECT_EQ(i8, -1);
  v.ordinal = -1;
  OrdinalField("U16", PropKind::UInt16, u16).write(v);
  EXPECT_EQ(u16, 65535);
  v.ordinal = 256;  // one byte wide: the low byte is 0
  PropertyField("Flag", flag).write(v);
  EXPECT_FALSE(flag);
}

TEST(Float, GeneralFormatWith15DigitsAndTheGivenSeparator) {
  struct Case {
    double value;
    const char* dot;
    const char* comma;
  } cases[] = {
      {0, "0", "0"},
      {16777215.0, "16777215", "16777215"},
      {0.1, "0.1", "0,1"},
      {-2.5, "-2.5", "-2,5"},
      {55.75, "55.75", "55,75"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
      {1e15, "1E15", "1E15"},
      {0.00001, "0.00001", "0,00001"},
      {0.000001, "1E-6", "1E-6"},
      {-1.5e-7, "-1.5E-7", "-1,5E-7"},
      {1e300, "1E300", "1E300"},
  };
  // Fifteen significant digits with an exponent written without a plus sign or leading zeros;
  // exponent form starts at 1E15 and below 0.00001, so the fifteen-digit 123456789012345 stays
  // plain.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFloat(c.value, '.'), c.dot);
    EXPECT_EQ(FormatFloat(c.value, ','), c.comma);
  }
}

TEST(Float, ReadsOnlyTheGivenSeparatorAndFallsBackTo16777215) {
  EXPECT_EQ(ParseFloat("55,75", ','), 55.75);
  EXPECT_EQ(ParseFloat("55.75", '.'), 55.75);
  EXPECT_EQ(ParseFloat("-2,5E3", ','), -2500);
  EXPECT_EQ(ParseFloat("1e-6", '.'), 1e-6);
  EXPECT_EQ(ParseFloat(" 3,5 ", ','), 3.5);
  EXPECT_EQ(ParseFloat("7", ','), 7);
  EXPECT_EQ(ParseFloat("7,", ','), 7);
  EXPECT_EQ(ParseFloat(",5", ','), 0.5);
  // A wrong or repeated separator, empty text, letters, an incomplete exponent, overflow, NAN, INF
  // and grouped digits all give kUnconvertedFloat; a leading or trailing separator, surrounding
  // spaces and a lowercase e are accepted.
  for (const char* bad : {"55.75", "", "abc", "1,2,3", "1E", ",", "1e999", "NAN", "INF", "1 000"})
    EXPECT_EQ(ParseFloat(bad, ','), kUnconvertedFloat) << bad;
}

TEST(Float, ComesBackTo15SignificantDigitsInBothLocales) {
  for (char separator : {'.', ','}) {
    for (double v : {M_PI, -1e-300, 6.02214076e23, 0.1 + 0.2, 16777215.0, 1e-5, 123.456}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.15g", v);
      // The expected value is v rounded through %.15g and parsed back, so formatting then parsing
      // must equal rounding to fifteen digits.
      EXPECT_EQ(ParseFloat(FormatFloat(v, separator), separator), std::strtod(expected, nullptr)) << v;
    }
  }
}

TEST(Cp1251, ConvertsEveryByteToUnicodeAndBack) {
  std::string all;
  // Bytes 1 to 255; the zero byte is left out.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  // Every byte maps to its own character and back, in both the UTF-8 and the UTF-16 form.
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
  EXPECT_EQ(Cp1251ToUtf8("\xCC\xC3\xF6"), "\xD0\x9C\xD0\x93\xD1\x86");  // МГц
  EXPECT_EQ(Cp1251ToUtf8("\x88\xB9"), "\xE2\x82\xAC\xE2\x84\x96");      // € №
  const std::u16string wide = Cp1251ToUtf16(all);
  EXPECT_EQ(Utf16ToCp1251(wide), all);
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // A character with no CP1251 byte, a malformed UTF-8 sequence or a character outside the BMP
  // becomes one '?', and a UTF-16 surrogate pair also counts as one character.
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xADz"), "a?z");        // a CJK character
  EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x98\x80!"), "?!");      // outside the BMP
  EXPECT_EQ(Utf8ToCp1251("\xC3("), "?(");                  // broken sequence
  EXPECT_EQ(Utf16ToCp1251(u"\xD83D\xDE00x"), "?x");       // surrogate pair
}
