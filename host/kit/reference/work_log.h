// A small built-in log: which DXCC entities and continents the operator has worked, per log.
#pragma once

#include <cstdint>
#include <string>

namespace hostkit {

// Log 1 holds a few dozen contacts in Europe, Asia and North America; log 2 only Europe;
// any other log is empty.
void WorkedStatus(const std::string& continent, const std::string& dxcc, int32_t logId,
                  bool& continentWorked, bool& dxccWorked);

}  // namespace hostkit
