/*
 * Drops three leading characters, then splits the rest at its first two spaces: "DX 14025 UA1A cq"
 * gives frequency "14025", callsign "UA1A" and info "cq".
 */
#include "spot_text.h"

namespace zv {

SpotTextParts SplitSpotText(std::string_view text) {
  SpotTextParts parts;
  const std::string_view rest = text.substr(text.size() < 3 ? text.size() : 3);
  const std::size_t first = rest.find(' ');
  if (first == std::string_view::npos) {
    parts.frequency.assign(rest);
    return parts;
  }
  parts.frequency.assign(rest.substr(0, first));
  // Two spaces in a row leave the callsign empty; later spaces stay inside info.
  const std::size_t second = rest.find(' ', first + 1);
  if (second == std::string_view::npos) {
    parts.callsign.assign(rest.substr(first + 1));
    return parts;
  }
  parts.callsign.assign(rest.substr(first + 1, second - first - 1));
  parts.info.assign(rest.substr(second + 1));
  return parts;
}

}  // namespace zv
