// The spots the service shows: a seeded stream of realistic spots across the amateur bands,
// newest first, that grows over time and with postings, and its page in the service's format.
#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace spotsvc {

// One spot as the service stores it: CP1251 texts; the comment is plain (not HTML-escaped).
struct Spot {
  std::string spotter;    // e.g. "RA3XYZ-@"
  std::string frequency;  // kHz with one decimal, e.g. "14025.0"
  std::string callsign;
  std::string comment;
  std::string time;       // "HHMMZ", UTC
};

class SpotFeed {
 public:
  explicit SpotFeed(uint32_t seed = 4501);
  // Adds one random spot per elapsed interval since the last call (0 ms: never).
  void Advance(int64_t now_ms);
  void SetInterval(int ms);
  void AddRandom();
  void Add(Spot spot);
  // The newest COUNT spots, newest first.
  std::vector<Spot> Newest(int count) const;

 private:
  Spot RandomSpot(const std::string& time);
  std::mt19937 rng_;
  std::deque<Spot> spots_;  // newest first, at most kKept
  int interval_ms_ = 15000;
  int64_t last_ms_ = -1;
};

// "HHMMZ" of the current UTC time, MINUTES_BACK minutes ago.
std::string UtcTimeText(int minutes_back = 0);

// The whole page with SPOTS (newest first), byte for byte in the service's format.
std::string RenderPage(const std::vector<Spot>& spots);

}  // namespace spotsvc
