#include "band_plan.h"

#include <iterator>

namespace hostkit {
namespace {

struct Segment {
  int32_t fromKHz;  // the segment runs up to the next segment's start, or to the band's top
  const char* mode;
};

struct Band {
  const char* name;  // nominal MHz with '.' as separator
  int32_t lowKHz, highKHz;
  Segment segments[5];
};

// Amateur bands from 160 m to 23 cm with a simplified mode plan (CW low, then digital, then
// phone), close to the IARU plans; edges cover what any region allows, so a spot from abroad
// still finds its band.
const Band kBands[] = {
    {"1.8", 1800, 2000, {{1800, "CW"}, {1838, "DIG"}, {1843, "SSB"}}},
    {"3.5", 3500, 4000, {{3500, "CW"}, {3570, "DIG"}, {3600, "SSB"}}},
    {"5.3", 5351, 5367, {{5351, "CW"}, {5354, "SSB"}}},
    {"7", 7000, 7300, {{7000, "CW"}, {7040, "DIG"}, {7050, "SSB"}}},
    {"10", 10100, 10150, {{10100, "CW"}, {10130, "DIG"}}},
    {"14", 14000, 14350, {{14000, "CW"}, {14070, "DIG"}, {14100, "SSB"}}},
    {"18", 18068, 18168, {{18068, "CW"}, {18095, "DIG"}, {18110, "SSB"}}},
    {"21", 21000, 21450, {{21000, "CW"}, {21070, "DIG"}, {21150, "SSB"}}},
    {"24", 24890, 24990, {{24890, "CW"}, {24915, "DIG"}, {24930, "SSB"}}},
    {"28", 28000, 29700, {{28000, "CW"}, {28070, "DIG"}, {28300, "SSB"}}},
    {"50", 50000, 54000, {{50000, "CW"}, {50100, "SSB"}, {50300, "DIG"}, {50500, "SSB"}}},
    {"70", 70000, 70500, {{70000, "CW"}, {70100, "SSB"}}},
    {"144", 144000, 148000, {{144000, "CW"}, {144150, "SSB"}, {144360, "DIG"}, {144400, "SSB"}}},
    {"430", 430000, 440000, {{430000, "SSB"}, {432000, "CW"}, {432100, "SSB"}}},
    {"1296", 1240000, 1300000, {{1240000, "SSB"}, {1296000, "CW"}, {1296150, "SSB"}}},
};

std::string WithSeparator(const char* name, char separator) {
  std::string text(name);
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

}  // namespace

bool FindBandAndMode(int32_t kHz, char decimalSeparator, BandAndMode& out) {
  for (const Band& band : kBands) {
    if (kHz < band.lowKHz || kHz > band.highKHz) continue;
    const char* mode = band.segments[0].mode;
    for (const Segment& s : band.segments)
      if (s.mode && kHz >= s.fromKHz) mode = s.mode;
    out.band = WithSeparator(band.name, decimalSeparator);
    out.mode = mode;
    return true;
  }
  return false;
}

int32_t BandLowerEdgeKHz(const std::string& bandText) {
  for (const Band& band : kBands)
    if (bandText == band.name || bandText == WithSeparator(band.name, ',')) return band.lowKHz;
  return 0;
}

}  // namespace hostkit
