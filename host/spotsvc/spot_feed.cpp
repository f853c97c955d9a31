/*
 * Generates random but plausible spots from a seeded Mersenne Twister and keeps them newest first
 * in a deque capped at kKept. It also renders any list of spots as the fixed-width HTML page the
 * service returns. Advance adds spots by elapsed time, counted from its first call after
 * construction or after SetInterval; AddRandom and Add insert one spot at once. Texts are
 * sanitized and padded only when rendered, so stored spots stay as given.
 */
#include "spot_feed.h"

#include <windows.h>

#include <cstdio>

namespace spotsvc {

namespace {

// Add drops the oldest spot once the feed holds more than this many.
const size_t kKept = 2000;

// Per band: lower edge and width of the CW part, then lower edge and width of the phone part, all
// in kHz.
struct Band {
  double low_khz, cw_width_khz, phone_low_khz, phone_width_khz;
};
const Band kBands[] = {
    {1810, 30, 1840, 60},    {3500, 60, 3600, 200},   {7000, 40, 7060, 140},  {10100, 40, 10100, 40},
    {14000, 70, 14150, 200}, {18068, 42, 18110, 58},  {21000, 80, 21200, 250}, {24890, 40, 24930, 60},
    {28000, 200, 28300, 700}, {50080, 20, 50100, 200}, {144050, 50, 144200, 100},
};

// RandomSpot adds a digit to a prefix that ends in a letter; a prefix ending in a digit is used as
// it is.
const char* const kPrefixes[] = {
    "DL", "F",  "G",  "I",  "EA", "JA", "K",   "W",   "N",   "VE",  "VK", "ZL", "PY", "LU", "ZS", "UA",
    "R",  "UR", "SP", "OK", "OH", "SM", "LA",  "HA",  "YO",  "LZ",  "ON", "PA", "OE", "CT", "EI", "SV",
    "UA9", "HB9", "EA8", "KH6", "KL7", "9A", "S5", "4X", "5B", "JH", "BY", "HL", "VU", "A6", "CE", "XE",
};
const char* const kSpotters[] = {"RA3XYZ-@", "UA9CDE", "RK3AW", "R2DX-@", "UT5UDX", "EW8OM",
                                 "DL8YR",    "OH2BH",  "RN6BN-@", "UA0SE", "RW1A", "UN7LZ-@"};
const char* const kComments[] = {
    "CQ", "TNX QSO 73", "599 TNX", "UP 5", "CQ DX", "QSL via LoTW", "FT8 -12dB",
    "QRZ?", "UP 1-3", "big pile-up", "\xd1\xef\xe0\xf1\xe8\xe1\xee \xe7\xe0 QSO",  // Cyrillic: thanks for the QSO
    "tnx <73>", "<QRP> 5W", "NEW ONE!", "", "EU only", "\xcf\xf0\xe8\xe2\xe5\xf2 \xe8\xe7 \xcc\xee\xf1\xea\xe2\xfb"};

// Keeps the page's lines intact: no control characters, no quote (the page cleaning would drop
// it and shift the columns), no angle brackets outside the comment's entities.
std::string Sanitize(const std::string& text, bool keep_angles) {
  // Control characters become spaces and quotes are removed, so every line keeps its column
  // layout.
  std::string out;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32) out += ' ';
    else if (c == '"') continue;
    else if (!keep_angles && (c == '<' || c == '>')) continue;
    else out += c;
  }
  return out;
}

std::string Pad(std::string text, size_t width) {
  // resize pads with spaces and also cuts longer text, so each column keeps exactly its width.
  text.resize(width, ' ');
  return text;
}

// The comment column: 35 characters as the reader sees them, '<' and '>' as entities.
std::string CommentColumn(const std::string& comment) {
  // The text is cut to 35 before escaping, so an entity counts as one visible character, and the
  // padding is computed from the unescaped length.
  std::string plain = Sanitize(comment, true);
  if (plain.size() > 35) plain.resize(35);
  std::string out;
  for (char c : plain) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out + std::string(35 - plain.size(), ' ');
}

}  // namespace

std::string UtcTimeText(int minutes_back) {
  SYSTEMTIME st;
  GetSystemTime(&st);
  // The double modulo keeps the minute in 0..1439 across midnight. At 00:10 with 30 minutes back,
  // -20 % 1440 is -20, and adding 1440 gives 1420, so the text is "2340Z".
  int minutes = ((st.wHour * 60 + st.wMinute - minutes_back) % 1440 + 1440) % 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02dZ", minutes / 60, minutes % 60);
  return text;
}

SpotFeed::SpotFeed(uint32_t seed) : rng_(seed) {
  // Sixty spots stamped from 59 minutes ago up to now. Each is pushed at the front, which leaves
  // the newest (i = 0) first.
  for (int i = 59; i >= 0; --i) spots_.push_front(RandomSpot(UtcTimeText(i)));
}

void SpotFeed::SetInterval(int ms) {
  interval_ms_ = ms;
  last_ms_ = -1;  // counted from the next Advance
}

void SpotFeed::Advance(int64_t now_ms) {
  // The first call only sets the baseline. A non-positive interval keeps resetting it, so no spot
  // is ever added by time.
  if (last_ms_ < 0 || interval_ms_ <= 0) {
    last_ms_ = now_ms;
    return;
  }
  // Catches up on every whole interval missed. With 15000 ms, last at 0 and now at 40000, two
  // spots are added and last becomes 30000, which keeps the 10000 ms remainder for the next call.
  while (now_ms - last_ms_ >= interval_ms_) {
    last_ms_ += interval_ms_;
    AddRandom();
  }
}

void SpotFeed::AddRandom() { Add(RandomSpot(UtcTimeText())); }

void SpotFeed::Add(Spot spot) {
  spots_.push_front(std::move(spot));
  if (spots_.size() > kKept) spots_.pop_back();
}

std::vector<Spot> SpotFeed::Newest(int count) const {
  // A negative count gives an empty list; a count above the number stored gives all of them.
  size_t n = count < 0 ? 0 : std::min(spots_.size(), static_cast<size_t>(count));
  return std::vector<Spot>(spots_.begin(), spots_.begin() + n);
}

Spot SpotFeed::RandomSpot(const std::string& time) {
  auto pick = [this](size_t n) { return static_cast<size_t>(rng_() % n); };
  const Band& band = kBands[pick(sizeof kBands / sizeof kBands[0])];
  bool cw = pick(2) == 0;
  // CW frequencies step by 0.1 kHz within the CW width, and phone ones by whole kHz. For the band
  // starting at 14000, CW lies between 14000.0 and 14069.9.
  double khz = cw ? band.low_khz + pick(static_cast<size_t>(band.cw_width_khz * 10)) / 10.0
                  : band.phone_low_khz + pick(static_cast<size_t>(band.phone_width_khz)) ;
  char freq[32];
  std::snprintf(freq, sizeof freq, "%.1f", khz);

  std::string call = kPrefixes[pick(sizeof kPrefixes / sizeof kPrefixes[0])];
  // A call is the prefix, a digit if needed, one to three letters, and "/P" on about one spot in
  // twelve.
  if (call.back() < '0' || call.back() > '9') call += static_cast<char>('0' + pick(10));
  for (size_t i = 0, n = 1 + pick(3); i < n; ++i) call += static_cast<char>('A' + pick(26));
  if (pick(12) == 0) call += "/P";

  Spot spot;
  spot.spotter = kSpotters[pick(sizeof kSpotters / sizeof kSpotters[0])];
  spot.frequency = freq;
  spot.callsign = call;
  spot.comment = kComments[pick(sizeof kComments / sizeof kComments[0])];
  spot.time = time;
  return spot;
}

std::string RenderPage(const std::vector<Spot>& spots) {
  // After the header, the columns are spotter 10, frequency 13, call 11 inside the link, comment
  // 35 and time 5 characters.
  std::string page =
      "<html><head><title>DX Tarvik</title></head><body>\n"
      "<h3>Last spots</h3>\n"
      "<pre>Spotter   Freq.        DX          Comment                             Time<br>";
  for (const Spot& s : spots) {
    // The call is cleaned once and used twice: at full length in the link target, and cut or
    // padded to 11 in the column.
    std::string call = Sanitize(s.callsign, false);
    page += "<font color=\"#000080\">";
    page += Pad(Sanitize(s.spotter, false), 10);
    page += Pad(Sanitize(s.frequency, false), 13);
    page += "<a href=\"/Dx.aspx?call=" + call + "\" target=\"_blank\">";
    page += Pad(call, 11);
    page += "</a> ";
    page += CommentColumn(s.comment);
    page += Pad(Sanitize(s.time, false), 5);
    page += "</font>\n";
  }
  page += "<br></pre>\n</body></html>\n";
  return page;
}

}  // namespace spotsvc
