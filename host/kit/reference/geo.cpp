/*
 * Converts Maidenhead locators to latitude and longitude, and computes the haversine distance and
 * initial bearing on a spherical Earth.
 */
#include "geo.h"

#include <cctype>
#include <cmath>

namespace hostkit {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadiusKm = 6371.0;

double Rad(double deg) { return deg * kPi / 180.0; }
double Deg(double rad) { return rad * 180.0 / kPi; }

}  // namespace

bool LocatorToLatLon(const std::string& locator, LatLon& out) {
  // Fields are 20° by 10°, squares 2° by 1° and subsquares 5′ by 2.5′, and the result is the
  // centre of the smallest square given. For "KO85", K and 8 give lon −180+200+16 = 36, plus 1 =
  // 37; O and 5 give lat −90+140+5 = 55, plus 0.5 = 55.5.
  if (locator.size() != 4 && locator.size() != 6) return false;
  auto up = [&](size_t i) { return static_cast<char>(std::toupper(static_cast<unsigned char>(locator[i]))); };
  char f1 = up(0), f2 = up(1), s1 = locator[2], s2 = locator[3];
  if (f1 < 'A' || f1 > 'R' || f2 < 'A' || f2 > 'R' || !std::isdigit(static_cast<unsigned char>(s1)) ||
      !std::isdigit(static_cast<unsigned char>(s2)))
    return false;
  double lon = -180.0 + (f1 - 'A') * 20.0 + (s1 - '0') * 2.0;
  double lat = -90.0 + (f2 - 'A') * 10.0 + (s2 - '0') * 1.0;
  if (locator.size() == 6) {
    char u1 = up(4), u2 = up(5);
    if (u1 < 'A' || u1 > 'X' || u2 < 'A' || u2 > 'X') return false;
    lon += (u1 - 'A') * (2.0 / 24) + 1.0 / 24;
    lat += (u2 - 'A') * (1.0 / 24) + 0.5 / 24;
  } else {
    lon += 1.0;
    lat += 0.5;
  }
  out.lat = lat;
  out.lon = lon;
  return true;
}

double DistanceKm(const LatLon& from, const LatLon& to) {
  double dLat = Rad(to.lat - from.lat), dLon = Rad(to.lon - from.lon);
  // Haversine: a is the squared half-chord between the points; atan2 turns it into the central
  // angle, which is then scaled by the radius.
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(Rad(from.lat)) * std::cos(Rad(to.lat)) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusKm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double AzimuthDeg(const LatLon& from, const LatLon& to) {
  double phi1 = Rad(from.lat), phi2 = Rad(to.lat), dLon = Rad(to.lon - from.lon);
  double y = std::sin(dLon) * std::cos(phi2);
  double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLon);
  // atan2 gives −180..180; adding 360 and taking fmod maps the result into [0, 360), and a sum
  // that rounds to exactly 360 is returned as 0.
  double az = std::fmod(Deg(std::atan2(y, x)) + 360.0, 360.0);
  return az >= 360.0 ? 0.0 : az;
}

}  // namespace hostkit
