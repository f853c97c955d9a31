// The host's band plan: which amateur band and which mode sub-band a frequency lies in.
#pragma once

#include <cstdint>
#include <string>

namespace hostkit {

struct BandAndMode {
  std::string band;  // the band's nominal frequency in MHz, e.g. "3.5" or "144" (see BandText)
  std::string mode;  // "CW", "DIG" or "SSB"
};

// Looks up a frequency in whole kilohertz. Band edges belong to the band. `decimalSeparator`
// is the one the host's user locale uses for the band text ("3,5" under a Russian locale).
bool FindBandAndMode(int32_t kHz, char decimalSeparator, BandAndMode& out);

// Reads a band text of either separator back to the band's lower edge in kHz; 0 when the text
// names no band of the plan.
int32_t BandLowerEdgeKHz(const std::string& bandText);

}  // namespace hostkit
