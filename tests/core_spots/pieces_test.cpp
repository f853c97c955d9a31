// Descrambling, the posting text split, the two request URLs and decimal numbers read.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/spots/descramble.h"
#include "core/spots/number_text.h"
#include "scramble.h"
#include "core/spots/service_urls.h"
#include "core/spots/spot_text.h"

namespace zv {
namespace {

TEST(Descramble, UndoesTheHostsScrambling) {
  EXPECT_EQ(Descramble(""), "");
  // The string is built with an explicit length of 7 so the embedded NUL and the bytes after it
  // stay in it, rather than ending the literal's read.
  const std::string texts[] = {"a", "proxy-user", std::string("p\0w\xFF\xE9 d", 7),
                               std::string(300, 'z')};
  for (const std::string& t : texts) {
    // Each round trip must keep the length and give back the exact bytes, NUL and high bytes
    // included.
    const std::string scrambled = Scramble(t);
    EXPECT_EQ(scrambled.size(), t.size());
    EXPECT_EQ(Descramble(scrambled), t);
  }
  EXPECT_NE(Scramble("proxy-user"), "proxy-user");
  // Other constants give other bytes.
  EXPECT_NE(Descramble(Scramble("secret"), 1, 2, 3), "secret");
}

TEST(Descramble, KeyAdvancesWithTheInputByte) {
  // First byte: XOR the start key's high byte; the key then advances with the input byte.
  const std::uint16_t k0 = kScrambleStartKey;
  // This is the key after the first byte, fed the input byte 'A' (0x41). The cast keeps it to 16
  // bits, and the second output byte uses its high byte.
  const auto k1 = static_cast<std::uint16_t>((0x41u + k0) * kScrambleMultiplier +
                                             kScrambleIncrement);
  const std::string out = Descramble("AB");
  EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x41u ^ (k0 >> 8));
  EXPECT_EQ(static_cast<unsigned char>(out[1]), 0x42u ^ (k1 >> 8));
}

// The cases show the frequency read from the fourth character on. "abc 7003.5" leaves the
// frequency empty and takes 7003.5 as the callsign, and texts of three characters or fewer give
// all parts empty. The callsign loses a trailing space, while info keeps inner and trailing
// spaces.
TEST(SplitSpotText, Cases) {
  struct Case {
    std::string text, frequency, callsign, info;
  } cases[] = {
      {"DX 14025.0 DL1ABC CQ up 5", "14025.0", "DL1ABC", "CQ up 5"},
      {"abc14025.0", "14025.0", "", ""},
      {"ab", "", "", ""},
      {"abc", "", "", ""},
      {"abc14025.0  CQ  up ", "14025.0", "", "CQ  up "},
      {"abc14025.0 DL1ABC", "14025.0", "DL1ABC", ""},
      {"abc14025.0 DL1ABC ", "14025.0", "DL1ABC", ""},
      {"abc 7003.5", "", "7003.5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SpotTextParts p = SplitSpotText(c.text);
    EXPECT_EQ(p.frequency, c.frequency);
    EXPECT_EQ(p.callsign, c.callsign);
    EXPECT_EQ(p.info, c.info);
  }
}

// These are printf-style templates: the page one takes a %d count, the posting one four %s values.
constexpr char kPageTemplate[] = "http://dxtarvik.example/DxSpots.aspx?count=%d&range=1";
constexpr char kPostTemplate[] =
    "http://h/SendSpot.aspx?callSign=%s&dxCallSign=%s&frequency=%s&info=%s";

TEST(ServiceUrls, SpotsPage) {
  EXPECT_EQ(SpotsPageUrl(kPageTemplate, 50),
            "http://dxtarvik.example/DxSpots.aspx?count=50&range=1");
  EXPECT_EQ(SpotsPageUrl("http://127.0.0.1:8080/DxSpots.aspx?count=%d&range=1", 1000),
            "http://127.0.0.1:8080/DxSpots.aspx?count=1000&range=1");
  // "%%" stands for one '%'; a placeholder without a value is dropped.
  EXPECT_EQ(SpotsPageUrl("/a%%b?n=%d&m=%d", 7), "/a%b?n=7&m=");
}

// Each value is percent-encoded on its own before it fills its %s, so '&', '=', '%', CR, LF and
// '#' in a value cannot reshape the URL.
TEST(ServiceUrls, PostingEncodesEveryValue) {
  EXPECT_EQ(PostSpotUrl(kPostTemplate, "RA3XYZ", "DL1ABC", "14025.0", "CQ up 5"),
            "http://h/SendSpot.aspx?callSign=RA3XYZ&dxCallSign=DL1ABC&frequency=14025.0&"
            "info=CQ%20up%205");
  // Nothing a value holds can add a parameter or end the request line; a "%s" inside a value is
  // not filled again.
  EXPECT_EQ(PostSpotUrl(kPostTemplate, "A&b=c", "%s", "1", "x%y\r\nHost: z#\xD2\xE5\xF1\xF2"),
            "http://h/SendSpot.aspx?callSign=A%26b%3Dc&dxCallSign=%25s&frequency=1&"
            "info=x%25y%0D%0AHost%3A%20z%23%D2%E5%F1%F2");
  // Letters, digits and -._~ pass; '/', '+' and '?' are encoded even though they are legal in a
  // query.
  EXPECT_EQ(PercentEncode("aZ09-._~/+?"), "aZ09-._~%2F%2B%3F");
}

// An empty optional means the text is rejected. Only the given separator counts and one sign at
// most is allowed. Spaces around the number are allowed but a leading tab is not, and an exponent
// needs digits. Grouping like 1,000.5 fails, as does an overflow such as 1e999.
TEST(ParseDecimal, SignsSeparatorsAndExponents) {
  const struct {
    const char* text;
    char separator;
    std::optional<double> value;
  } cases[] = {
      {"14", '.', 14},         {"3.5", '.', 3.5},       {"3,5", ',', 3.5},
      {"3.5", ',', {}},        {"3,5", '.', {}},        {" +7.25 ", '.', 7.25},
      {"+3,5", ',', 3.5},      {"-0,5", ',', -0.5},     {"+-5", '.', {}},
      {"++5", '.', {}},        {"+", '.', {}},          {",", ',', {}},
      {"5.", '.', 5},          {".5", '.', 0.5},        {",5", ',', 0.5},
      {"1e3", '.', 1000},      {"+1,5E+2", ',', 150},   {"2e-1", ',', 0.2},
      {"1e", '.', {}},         {"1e+", '.', {}},        {"1,5e3,", ',', {}},
      {"1 5", '.', {}},        {"1e999", '.', {}},      {"", '.', {}},
      {"\t1", '.', {}},        {"1,000.5", '.', {}},
      {"12345678901234567890,5", ',', 12345678901234567890.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" with '" + c.separator + "'");
    // Optional equality holds when both are empty or both hold equal doubles.
    EXPECT_EQ(ParseDecimal(c.text, c.separator), c.value);
  }
}

}  // namespace
}  // namespace zv
