// The host's prefix table: country, DXCC entity, continent and position of a callsign.
#pragma once

#include <string>

#include "geo.h"

namespace hostkit {

struct Entity {
  std::string country;    // country name, code page 1251
  std::string dxcc;       // the entity's main prefix, e.g. "UA9"
  std::string continent;  // "EU", "AS", "AF", "NA", "SA", "OC" or "AN"
  LatLon position;
};

// Finds the entity of a callsign by the longest matching prefix. A portable designation is
// honoured ("DL/UA3ABC" is Germany, "UA3ABC/DL" too); "/P", "/M", "/MM", "/AM", "/QRP" and a
// lone digit or letter after the slash are ignored. False when no prefix matches.
bool LookupPrefix(const std::string& callsign, Entity& out);

// Number of entities in the table.
int EntityCount();

}  // namespace hostkit
