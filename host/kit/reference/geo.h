// Great-circle distance and initial azimuth between two points, and Maidenhead locators.
#pragma once

#include <string>

namespace hostkit {

struct LatLon {
  double lat = 0, lon = 0;  // degrees, north and east positive
};

// The centre of a 4- or 6-character Maidenhead locator ("KO85" or "KO85us", any case); false
// for anything else.
bool LocatorToLatLon(const std::string& locator, LatLon& out);

// Distance in kilometres on a sphere of 6371 km.
double DistanceKm(const LatLon& from, const LatLon& to);

// Initial great-circle bearing from `from` to `to`, degrees clockwise from north, in [0, 360).
double AzimuthDeg(const LatLon& from, const LatLon& to);

}  // namespace hostkit
