/*
 * Undoes the host's byte-wise scrambling with a 16-bit key that each scrambled input byte
 * advances. The overload that returns a string wraps the one that writes into the caller's buffer.
 */
#include "descramble.h"

namespace zv {
namespace {

std::uint16_t Advance(std::uint16_t key, unsigned char scrambled, std::uint16_t multiplier,
                      std::uint16_t increment) {
  // The arithmetic runs in 32 bits, and the cast keeps the low 16 bits, which gives the modulo
  // 65536.
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(scrambled) + key) * multiplier +
                                    increment);
}

}  // namespace

void Descramble(std::string_view text, std::string& out, std::uint16_t startKey,
                std::uint16_t multiplier, std::uint16_t increment) {
  out.resize(text.size());
  std::uint16_t key = startKey;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out[i] = static_cast<char>(c ^ (key >> 8));
    // The key advances with the scrambled byte, not the output, so each output byte depends only
    // on the input before it.
    key = Advance(key, c, multiplier, increment);
  }
}

std::string Descramble(std::string_view text, std::uint16_t startKey, std::uint16_t multiplier,
                       std::uint16_t increment) {
  std::string out;
  Descramble(text, out, startKey, multiplier, increment);
  return out;
}

}  // namespace zv
