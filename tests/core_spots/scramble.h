// The host's side of the proxy credential scrambling, for the descrambler's tests: each byte XOR
// the key's high byte, the key then advancing with the scrambled byte produced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/spots/descramble.h"

namespace zv {

inline std::string Scramble(std::string_view text, std::uint16_t startKey = kScrambleStartKey,
                            std::uint16_t multiplier = kScrambleMultiplier,
                            std::uint16_t increment = kScrambleIncrement) {
  std::string out(text.size(), '\0');
  std::uint16_t key = startKey;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^ (key >> 8));
    out[i] = static_cast<char>(c);
    key = static_cast<std::uint16_t>((static_cast<std::uint32_t>(c) + key) * multiplier + increment);
  }
  return out;
}

}  // namespace zv
