// Country names are written here in UTF-8; the host kit is compiled with code page 1251 as the
// execution character set, so the program holds them in 1251 like every host text.
#include "prefixes.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace hostkit {
namespace {

// One DXCC entity: its display name, its main prefix, its continent code, a single position given
// for every callsign of the entity, and the prefixes that select it.
struct Row {
  const char* country;
  const char* dxcc;
  const char* continent;
  double lat, lon;
  const char* prefixes;  // space-separated
};

// Lookup picks the longest matching prefix, so a specific row beats a broad one wherever it
// stands. "KL7AA" matches "K" (США, length 1) and "KL" (Аляска, length 2), and gets Аляска.
// Between matches of equal length, the earlier row is kept.
const Row kRows[] = {
    // Europe
    {"Европейская Россия", "UA", "EU", 55.75, 37.62, "UA UB UC UD UE UF UG UH UI R RA RK RN RU RV RW RX RZ"},
    {"Калининград", "UA2", "EU", 54.71, 20.51, "UA2 RA2 RK2 RN2 RU2 RV2 RW2 RZ2 R2F"},
    {"Украина", "UR", "EU", 50.45, 30.52, "UR US UT UU UV UW UX UY UZ EM EN EO"},
    {"Беларусь", "EU", "EU", 53.90, 27.56, "EU EV EW"},
    {"Германия", "DL", "EU", 51.00, 10.00, "DA DB DC DD DE DF DG DH DI DJ DK DL DM DN DO DP DQ DR"},
    {"Франция", "F", "EU", 46.00, 2.00, "F TM"},
    {"Англия", "G", "EU", 52.00, -1.00, "G M 2E"},
    {"Шотландия", "GM", "EU", 56.50, -4.00, "GM MM 2M"},
    {"Уэльс", "GW", "EU", 52.30, -3.70, "GW MW 2W"},
    {"Ирландия", "EI", "EU", 53.30, -8.00, "EI EJ"},
    {"Бельгия", "ON", "EU", 50.80, 4.40, "ON OO OP OQ OR OS OT"},
    {"Нидерланды", "PA", "EU", 52.10, 5.30, "PA PB PC PD PE PF PG PH PI"},
    {"Италия", "I", "EU", 42.00, 12.50, "I"},
    {"Испания", "EA", "EU", 40.40, -3.70, "EA EB EC ED EE EF EG EH AM AN AO"},
    {"Португалия", "CT", "EU", 39.50, -8.00, "CT CQ CR CS"},
    {"Швейцария", "HB", "EU", 46.80, 8.20, "HB HE"},
    {"Лихтенштейн", "HB0", "EU", 47.15, 9.55, "HB0 HE0"},
    {"Австрия", "OE", "EU", 47.50, 14.50, "OE"},
    {"Польша", "SP", "EU", 52.00, 19.00, "SP SN SO SQ SR HF 3Z"},
    {"Чехия", "OK", "EU", 49.80, 15.50, "OK OL"},
    {"Словакия", "OM", "EU", 48.70, 19.70, "OM"},
    {"Венгрия", "HA", "EU", 47.20, 19.50, "HA HG"},
    {"Румыния", "YO", "EU", 45.90, 25.00, "YO YP YQ YR"},
    {"Болгария", "LZ", "EU", 42.70, 25.30, "LZ"},
    {"Греция", "SV", "EU", 39.00, 22.00, "SV SW SX SY SZ J4"},
    {"Хорватия", "9A", "EU", 45.10, 15.20, "9A"},
    {"Словения", "S5", "EU", 46.10, 14.80, "S5"},
    {"Сербия", "YU", "EU", 44.00, 21.00, "YT YU"},
    {"Финляндия", "OH", "EU", 61.90, 25.70, "OH OF OG OI"},
    {"Швеция", "SM", "EU", 60.10, 18.60, "SM SA SB SC SD SE SF SG SH SI SJ SK SL 7S 8S"},
    {"Норвегия", "LA", "EU", 60.50, 8.50, "LA LB LC LD LE LF LG LH LI LJ LK LL LM LN"},
    {"Дания", "OZ", "EU", 56.00, 10.00, "OZ OU OV 5P 5Q"},
    {"Эстония", "ES", "EU", 58.60, 25.00, "ES"},
    {"Латвия", "YL", "EU", 56.90, 24.60, "YL"},
    {"Литва", "LY", "EU", 55.20, 23.90, "LY"},
    {"Исландия", "TF", "EU", 64.90, -18.60, "TF"},
    // Asia
    {"Азиатская Россия", "UA9", "AS", 55.03, 82.92,
     "UA8 UA9 UA0 UI8 UI9 UI0 R8 R9 R0 RA8 RA9 RA0 RK8 RK9 RK0 RN9 RN0 RU9 RU0 RV9 RV0 RW9 RW0 RX9 RX0 RZ9 RZ0"},
    {"Казахстан", "UN", "AS", 48.00, 67.00, "UN UO UP UQ"},
    {"Узбекистан", "UK", "AS", 41.40, 64.60, "UJ UK UL UM"},
    {"Киргизия", "EX", "AS", 41.20, 74.80, "EX"},
    {"Грузия", "4L", "AS", 42.30, 43.40, "4L"},
    {"Армения", "EK", "AS", 40.10, 45.00, "EK"},
    {"Азербайджан", "4J", "AS", 40.10, 47.60, "4J 4K"},
    {"Япония", "JA", "AS", 36.00, 138.00, "JA JE JF JG JH JI JJ JK JL JM JN JO JP JQ JR JS 7J 7K 7L 7M 7N 8J 8N"},
    {"Китай", "BY", "AS", 35.00, 103.00, "B BA BD BG BH BI BJ BL BT BY BZ"},
    {"Тайвань", "BV", "AS", 23.70, 121.00, "BV BM BN BO BP BQ BU BW BX"},
    {"Южная Корея", "HL", "AS", 36.50, 127.90, "HL DS DT 6K 6L 6M 6N"},
    {"Индия", "VU", "AS", 20.60, 79.00, "VU AT AU AV AW 8T 8U 8V 8W 8X 8Y"},
    {"Пакистан", "AP", "AS", 30.40, 69.30, "AP AQ AR AS 6P 6Q 6R 6S"},
    {"Израиль", "4X", "AS", 31.50, 34.80, "4X 4Z"},
    {"Турция", "TA", "AS", 39.00, 35.00, "TA TB TC YM"},
    {"ОАЭ", "A6", "AS", 24.40, 54.40, "A6"},
    {"Таиланд", "HS", "AS", 15.90, 100.90, "HS E2"},
    {"Сингапур", "9V", "AS", 1.35, 103.80, "9V S6"},
    {"Филиппины", "DU", "OC", 13.00, 122.00, "DU DV DW DX DY DZ 4D 4E 4F 4G 4H 4I"},
    {"Индонезия", "YB", "OC", -2.50, 118.00, "YB YC YD YE YF YG YH 7A 7B 7C 7D 7E 7F 7G 7H 7I 8A 8B 8C 8D 8E 8F 8G 8H 8I"},
    // Africa
    {"ЮАР", "ZS", "AF", -30.60, 22.90, "ZS ZR ZT ZU"},
    {"Египет", "SU", "AF", 26.80, 30.80, "SU SS 6A 6B"},
    {"Марокко", "CN", "AF", 31.80, -7.10, "CN 5C 5D 5E 5F 5G"},
    {"Алжир", "7X", "AF", 28.00, 1.70, "7X 7R 7T 7U 7V 7W 7Y"},
    {"Кения", "5Z", "AF", -0.02, 37.90, "5Z 5Y"},
    {"Нигерия", "5N", "AF", 9.10, 8.70, "5N 5O"},
    {"Ангола", "D2", "AF", -11.20, 17.90, "D2 D3"},
    {"Замбия", "9J", "AF", -13.10, 27.80, "9J 9I"},
    {"Маврикий", "3B8", "AF", -20.30, 57.60, "3B8"},
    {"Канарские о-ва", "EA8", "AF", 28.30, -16.50, "EA8 EB8 EC8 ED8 EE8 EF8 EG8 EH8 AM8 AN8 AO8"},
    // North America
    {"США", "K", "NA", 37.10, -95.70, "K N W AA AB AC AD AE AF AG AI AJ AK"},
    {"Аляска", "KL", "NA", 61.40, -152.30, "KL AL NL WL"},
    {"Канада", "VE", "NA", 56.00, -106.00, "VE VA VO VY CY CF CG CH CI CJ CK XJ XK XL XM XN XO"},
    {"Мексика", "XE", "NA", 23.60, -102.50, "XE XF 4A 4B 4C 6D 6E 6F 6G 6H 6I 6J"},
    {"Пуэрто-Рико", "KP4", "NA", 18.20, -66.50, "KP3 KP4 NP3 NP4 WP3 WP4"},
    {"Куба", "CO", "NA", 21.50, -78.00, "CO CL CM T4"},
    {"Коста-Рика", "TI", "NA", 9.70, -83.80, "TI TE"},
    {"Панама", "HP", "NA", 8.50, -80.80, "HP HO H3 H8 H9 3E 3F"},
    // South America
    {"Бразилия", "PY", "SA", -14.20, -51.90, "PY PP PQ PR PS PT PU PV PW PX ZV ZW ZX ZY ZZ"},
    {"Аргентина", "LU", "SA", -38.40, -63.60, "LU LO LP LQ LR LS LT LV LW AY AZ L2 L3 L4 L5 L6 L7 L8 L9"},
    {"Чили", "CE", "SA", -35.70, -71.50, "CE CA CB CC CD XQ XR 3G"},
    {"Перу", "OA", "SA", -9.20, -75.00, "OA OB OC 4T"},
    {"Колумбия", "HK", "SA", 4.60, -74.30, "HK HJ 5J 5K"},
    {"Венесуэла", "YV", "SA", 6.40, -66.60, "YV YW YX YY 4M"},
    {"Уругвай", "CX", "SA", -32.50, -55.80, "CX CV CW"},
    {"Эквадор", "HC", "SA", -1.80, -78.20, "HC HD"},
    {"Фолклендские о-ва", "VP8", "SA", -51.70, -59.50, "VP8"},
    // Oceania
    {"Австралия", "VK", "OC", -25.30, 133.80, "VK AX VH VI VJ VL VM VN VZ"},
    {"Новая Зеландия", "ZL", "OC", -40.90, 174.90, "ZL ZK ZM"},
    {"Гавайи", "KH6", "OC", 20.80, -156.30, "KH6 AH6 NH6 WH6"},
    {"Гуам", "KH2", "OC", 13.40, 144.80, "KH2 AH2 NH2 WH2"},
    {"Новая Каледония", "FK", "OC", -20.90, 165.60, "FK TX"},
    {"Фиджи", "3D2", "OC", -17.70, 178.00, "3D2"},
    // Antarctica
    {"Антарктида", "CE9", "AN", -75.00, 0.00, "CE9 KC4"},
};

// Upper-cases byte by byte; the cast to unsigned char keeps bytes above 0x7F, as found in 1251
// text, valid arguments for std::toupper.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Any one-character part counts as a mark, so "UA3ABC/3" and "UA3ABC/P" both reduce to "UA3ABC".
bool IsSuffixMark(const std::string& part) {
  if (part == "P" || part == "M" || part == "MM" || part == "AM" || part == "QRP") return true;
  return part.size() == 1;  // a lone call-area digit or letter
}

// The part of the callsign whose prefix names the entity.
std::string PrefixPart(const std::string& callsign) {
  // The callsign is upper-cased and split at each '/', and empty parts and marks are dropped;
  // "ua3abc//p" gives just {"UA3ABC"}.
  std::vector<std::string> parts;
  std::stringstream in(Upper(callsign));
  std::string part;
  while (std::getline(in, part, '/'))
    if (!part.empty() && !IsSuffixMark(part)) parts.push_back(part);
  // When nothing is left (empty input, or only marks such as "/QRP"), the result is an empty
  // string, which no prefix can match.
  if (parts.empty()) return std::string();
  // "DL/UA3ABC" and "UA3ABC/DL": the shorter part is the designation of the place.
  std::string best = parts[0];
  // Only a strictly shorter part replaces the best, so between parts of equal length the first is
  // kept: "DL/OE" stays "DL".
  for (const std::string& p : parts)
    if (p.size() < best.size()) best = p;
  return best;
}

}  // namespace

bool LookupPrefix(const std::string& callsign, Entity& out) {
  // Matching runs on the reduced part only, so "UA3ABC/DL" is looked up as "DL".
  std::string call = PrefixPart(callsign);
  const Row* found = nullptr;
  size_t foundLength = 0;
  // Every prefix of every row is tried, and a match replaces the best so far only when it is
  // strictly longer.
  for (const Row& row : kRows) {
    std::stringstream list(row.prefixes);
    std::string prefix;
    // operator>> splits the prefix list at whitespace.
    while (list >> prefix) {
      // compare gives 0 only when the call begins with the whole prefix; a call shorter than the
      // prefix compares unequal. For "RA9ABC", "R" (1) and then "RA" (2) of Европейская Россия
      // match, and then "RA9" (3) of Азиатская Россия wins.
      if (prefix.size() > foundLength && call.compare(0, prefix.size(), prefix) == 0) {
        found = &row;
        foundLength = prefix.size();
      }
    }
  }
  // out is left untouched when nothing matched.
  if (!found) return false;
  out.country = found->country;
  out.dxcc = found->dxcc;
  out.continent = found->continent;
  // The position is the row's fixed point, not one derived from the callsign.
  out.position = {found->lat, found->lon};
  return true;
}

// Derived from the array's size, so it follows any change to kRows.
int EntityCount() { return static_cast<int>(sizeof kRows / sizeof kRows[0]); }

}  // namespace hostkit
