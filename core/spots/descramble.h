// The host stores the proxy login and password scrambled; these undo it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The constants shared with the host.
inline constexpr std::uint16_t kScrambleStartKey = 40503;
inline constexpr std::uint16_t kScrambleMultiplier = 28661;
inline constexpr std::uint16_t kScrambleIncrement = 11927;

// Each byte XOR the key's high byte; the key then advances with the scrambled input byte:
// key = (byte + key) * multiplier + increment, modulo 65536.
std::string Descramble(std::string_view text, std::uint16_t startKey = kScrambleStartKey,
                       std::uint16_t multiplier = kScrambleMultiplier,
                       std::uint16_t increment = kScrambleIncrement);
// The same into `out` (its storage reused): for a secret, no other copy is made.
void Descramble(std::string_view text, std::string& out, std::uint16_t startKey = kScrambleStartKey,
                std::uint16_t multiplier = kScrambleMultiplier,
                std::uint16_t increment = kScrambleIncrement);

}  // namespace zv
