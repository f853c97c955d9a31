// The spot text the host composes for posting: three leading characters, the frequency, a space,
// the DX callsign, a space and the free information.
#pragma once

#include <string>
#include <string_view>

namespace zv {

struct SpotTextParts {
  std::string frequency;  // up to the first space (all of the rest when there is none)
  std::string callsign;   // between the first and the next space (to the end without one)
  std::string info;       // everything after the second space, unchanged
};

// Drops the first three characters (all, when shorter), then splits the rest.
SpotTextParts SplitSpotText(std::string_view text);

}  // namespace zv
