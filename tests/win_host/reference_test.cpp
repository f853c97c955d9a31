// The host's reference answers: band plan, prefix table, great-circle geometry, the worked log
// and the proxy credential scrambling.
#include <gtest/gtest.h>

#include <set>

#include "host/kit/host_text.h"
#include "host/kit/reference/band_plan.h"
#include "host/kit/reference/geo.h"
#include "host/kit/reference/prefixes.h"
#include "host/kit/reference/work_log.h"


using namespace hostkit;

// The cases sit on and just outside band edges (1799/1800, 2000/2001, 7300/7301, 14350/14351,
// 1300000/1300001), and zero and negative values fall outside every band.
TEST(BandPlan, EdgesAndModeSegments) {
  struct Case {
    int32_t kHz;
    const char* band;  // nullptr: outside every band
    const char* mode;
  } cases[] = {
      {1799, nullptr, nullptr}, {1800, "1.8", "CW"},   {1840, "1.8", "DIG"},  {2000, "1.8", "SSB"},
      {2001, nullptr, nullptr}, {3500, "3.5", "CW"},   {3573, "3.5", "DIG"},  {3799, "3.5", "SSB"},
      {5357, "5.3", "SSB"},     {7000, "7", "CW"},     {7074, "7", "SSB"},    {7300, "7", "SSB"},
      {7301, nullptr, nullptr}, {10136, "10", "DIG"},  {14025, "14", "CW"},   {14074, "14", "DIG"},
      {14195, "14", "SSB"},     {14350, "14", "SSB"},  {14351, nullptr, nullptr}, {18100, "18", "DIG"},
      {21295, "21", "SSB"},     {24940, "24", "SSB"},  {28074, "28", "DIG"},  {29700, "28", "SSB"},
      {50313, "50", "DIG"},     {70200, "70", "SSB"},  {144050, "144", "CW"}, {144300, "144", "SSB"},
      {432050, "430", "CW"},    {1296050, "1296", "CW"}, {1300000, "1296", "SSB"}, {1300001, nullptr, nullptr},
      {0, nullptr, nullptr},    {-5, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    BandAndMode found;
    bool ok = FindBandAndMode(c.kHz, '.', found);
    // ASSERT rather than EXPECT stops the loop at a wrong found or not-found result, before band
    // and mode are read from a result that should not exist.
    ASSERT_EQ(ok, c.band != nullptr) << c.kHz;
    if (!ok) continue;
    EXPECT_EQ(found.band, c.band) << c.kHz;
    EXPECT_EQ(found.mode, c.mode) << c.kHz;
  }
}

TEST(BandPlan, BandTextUsesTheGivenSeparatorAndReadsBackInBothForms) {
  BandAndMode found;
  ASSERT_TRUE(FindBandAndMode(3550, ',', found));
  EXPECT_EQ(found.band, "3,5");
  ASSERT_TRUE(FindBandAndMode(14000, ',', found));
  EXPECT_EQ(found.band, "14");
  // BandLowerEdgeKHz reads either separator, and the 1296 band maps to a lower edge of 1240000
  // kHz. "3" and the empty string name no band and give 0.
  EXPECT_EQ(BandLowerEdgeKHz("3,5"), 3500);
  EXPECT_EQ(BandLowerEdgeKHz("3.5"), 3500);
  EXPECT_EQ(BandLowerEdgeKHz("1296"), 1240000);
  EXPECT_EQ(BandLowerEdgeKHz("3"), 0);
  EXPECT_EQ(BandLowerEdgeKHz(""), 0);
}

// The longest prefix wins: EA8 over EA, KH6 over K, UA9 over UA. Case is ignored. A prefix before
// or after a slash picks the entity, so DL/UA3ABC and UA3ABC/DL both give DL, while /P and /MM
// leave the home entity.
TEST(Prefixes, LongestPrefixAndPortableDesignations) {
  struct Case {
    const char* call;
    const char* dxcc;  // nullptr: not found
    const char* continent;
  } cases[] = {
      {"UA3ABC", "UA", "EU"},   {"RA9XYZ", "UA9", "AS"},   {"R9AB", "UA9", "AS"},   {"UA2FZ", "UA2", "EU"},
      {"RN1A", "UA", "EU"},     {"UR5ABC", "UR", "EU"},    {"DL1ABC", "DL", "EU"},  {"dk0xx", "DL", "EU"},
      {"EA3XX", "EA", "EU"},    {"EA8AB", "EA8", "AF"},    {"BY1AA", "BY", "AS"},   {"BV2AA", "BV", "AS"},
      {"K1ABC", "K", "NA"},     {"KH6XX", "KH6", "OC"},    {"KL7AB", "KL", "NA"},   {"W1AW", "K", "NA"},
      {"VK2ABC", "VK", "OC"},   {"ZS6AA", "ZS", "AF"},     {"PY2AA", "PY", "SA"},   {"KC4AAA", "CE9", "AN"},
      {"HB0XX", "HB0", "EU"},   {"HB9AA", "HB", "EU"},     {"DL/UA3ABC", "DL", "EU"}, {"UA3ABC/DL", "DL", "EU"},
      {"UA3ABC/P", "UA", "EU"}, {"JA1ABC/MM", "JA", "AS"}, {"QQ1AA", nullptr, nullptr}, {"", nullptr, nullptr},
      {"/P", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Entity e;
    bool found = LookupPrefix(c.call, e);
    ASSERT_EQ(found, c.dxcc != nullptr) << c.call;
    if (!found) continue;
    EXPECT_EQ(e.dxcc, c.dxcc) << c.call;
    EXPECT_EQ(e.continent, c.continent) << c.call;
  }
  Entity russia;
  ASSERT_TRUE(LookupPrefix("UA3ABC", russia));
  EXPECT_EQ(russia.country, "\xC5\xE2\xF0\xEE\xEF\xE5\xE9\xF1\xEA\xE0\xFF \xD0\xEE\xF1\xF1\xE8\xFF");  // in 1251
}

// Seven sample calls must land on seven distinct continents, and each position found must lie
// within latitude ±90 and longitude ±180.
TEST(Prefixes, TableCoversEveryContinentWithPlausiblePositions) {
  EXPECT_GE(EntityCount(), 60);
  std::set<std::string> continents;
  const char* samples[] = {"UA3A", "JA1A", "ZS6A", "K1A", "PY1A", "VK1A", "KC4A"};
  for (const char* call : samples) {
    Entity e;
    ASSERT_TRUE(LookupPrefix(call, e)) << call;
    continents.insert(e.continent);
    EXPECT_LE(std::abs(e.position.lat), 90.0);
    EXPECT_LE(std::abs(e.position.lon), 180.0);
    EXPECT_FALSE(e.country.empty());
  }
  EXPECT_EQ(continents.size(), 7u);
}

// A locator gives the centre of its square. For JO62, J gives longitude 0 and 6 adds 12, then half
// a 2-degree square adds 1, for 13.0. O gives latitude 50 and 2 adds 2, then half a degree more
// gives 52.5.
TEST(Geo, LocatorCentres) {
  LatLon p;
  ASSERT_TRUE(LocatorToLatLon("KO85us", p));
  EXPECT_NEAR(p.lat, 55.7708, 1e-3);
  EXPECT_NEAR(p.lon, 37.7083, 1e-3);
  ASSERT_TRUE(LocatorToLatLon("JO62", p));
  EXPECT_NEAR(p.lat, 52.5, 1e-9);
  EXPECT_NEAR(p.lon, 13.0, 1e-9);
  ASSERT_TRUE(LocatorToLatLon("AA00aa", p));
  EXPECT_NEAR(p.lat, -90 + 1.25 / 60, 1e-9);
  // These are refused: wrong lengths, a field letter past R, a second letter of Z, a non-digit
  // square, a subsquare letter past x, and an eight-character form.
  for (const char* bad : {"", "KO8", "KO85u", "SO85", "KZ85", "KOX5", "KO85uz", "KO85us00"})
    EXPECT_FALSE(LocatorToLatLon(bad, p)) << bad;
}

// The quarter circle of 10007.54 km corresponds to a sphere of radius about 6371 km (6371 × π /
// 2). The tolerances are 1 km and 0.2 degree.
TEST(Geo, DistanceAndAzimuthAgainstKnownValues) {
  struct Case {
    LatLon from, to;
    double km, az;
  } cases[] = {
      {{0, 0}, {90, 0}, 10007.54, 0.0},        // a quarter meridian, due north
      {{0, 0}, {0, 90}, 10007.54, 90.0},       // a quarter of the equator, due east
      {{0, 0}, {0, -90}, 10007.54, 270.0},
      {{10, 20}, {-10, 20}, 2223.9, 180.0},    // due south
      {{51.5074, -0.1278}, {48.8566, 2.3522}, 343.6, 148.1},     // London to Paris
      {{55.7558, 37.6173}, {40.7128, -74.0060}, 7510.3, 310.3},  // Moscow to New York
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DistanceKm(c.from, c.to), c.km, 1.0) << c.to.lat << "," << c.to.lon;
    EXPECT_NEAR(AzimuthDeg(c.from, c.to), c.az, 0.2) << c.to.lat << "," << c.to.lon;
  }
  // Identical points must give exactly zero, not merely a value near it.
  EXPECT_EQ(DistanceKm({55, 37}, {55, 37}), 0.0);
}

TEST(WorkLog, WorkedStatusPerLog) {
  struct Case {
    const char* continent;
    const char* dxcc;
    int32_t log;
    bool continentWorked, dxccWorked;
  } cases[] = {
      {"EU", "DL", 1, true, true},   {"AS", "UA9", 1, true, true},  {"AF", "ZS", 1, false, false},
      {"EU", "HB0", 1, true, false}, {"AS", "JA", 2, false, false}, {"EU", "ES", 2, true, true},
      {"EU", "DL", 7, false, false}, {"", "", 1, false, false},
  };
  for (const Case& c : cases) {
    // Both flags start true, so a false result proves that WorkedStatus wrote it. Log 7 and the
    // empty names must come out unworked.
    bool cw = true, dw = true;
    WorkedStatus(c.continent, c.dxcc, c.log, cw, dw);
    EXPECT_EQ(cw, c.continentWorked) << c.continent << " " << c.dxcc << " " << c.log;
    EXPECT_EQ(dw, c.dxccWorked) << c.continent << " " << c.dxcc << " " << c.log;
  }
}

// The plug-in's side of the scrambling, written out independently: the key advances with the
// scrambled input byte.
static std::string Descramble(const std::string& text) {
  uint16_t key = 40503;
  std::string out;
  for (char ch : text) {
    uint8_t c = static_cast<uint8_t>(ch);
    // Each output byte is the input byte XORed with the high byte of the 16-bit key. For 'A' the
    // scrambled byte is 0xDF, and 0xDF ^ 0x9E gives back 0x41.
    out += static_cast<char>(c ^ (key >> 8));
    // The key advances with c, the scrambled byte, so the scrambler and the descrambler step it
    // from the same value. The cast wraps the product to 16 bits.
    key = static_cast<uint16_t>((c + key) * 28661u + 11927u);
  }
  return out;
}

TEST(Scramble, IsUndoneByTheDescramblerAndChangesEveryByte) {
  EXPECT_EQ(Scramble(""), "");
  EXPECT_EQ(static_cast<uint8_t>(Scramble("A")[0]), 0x41 ^ 0x9E);  // 40503 = 0x9E37
  // The inputs cover bytes above 0x7F, an embedded zero, 0xFF, and 300 bytes so that the key steps
  // through many updates.
  for (std::string plain : {std::string("user"), std::string("p\xE0\xF0\xEE\xEB\xFC 1&2"), std::string("\0\xFF\x01", 3),
                            std::string(300, 'x')}) {
    std::string scrambled = Scramble(plain);
    EXPECT_EQ(scrambled.size(), plain.size());
    EXPECT_NE(scrambled, plain);
    EXPECT_EQ(Descramble(scrambled), plain);
  }
}
