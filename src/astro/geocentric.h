// The geocentric place of the object: the orbit's geometry formed once per
// object, then for each table date the light-time iteration, the distances
// and the right ascension and declination.
//
// Units and frames: AU and days; right ascension in hours, declination in
// degrees, both geometric (light time included; no aberration, no nutation)
// in equatorial axes of the mean equator and equinox of 1950.0.  The Sun's
// vector (Earth -> Sun) comes in from solar_position in the same axes.
// Light time: 0.0057756 days per AU, i.e. c = 173.14 AU per day.
#pragma once

#include "astro/orientation.h"
#include "astro/vector3.h"
#include "time/calendar.h"

namespace mpeph::astro {

struct GeocentricPlace {
  double ra_hours = 0.0;     // 0 <= ra < 24, equator and equinox 1950.0
  double dec_degrees = 0.0;  // -90..90
  double delta = 0.0;        // distance from the Earth, AU
  double r = 0.0;            // distance from the Sun, AU
};

// What the light-time iteration needs of the orbit; it depends only on the
// element set and may be formed once per object.
struct OrbitGeometry {
  double perihelion_jd = 0.0;  // T, from the perihelion date by calendar_to_jd
  OrbitOrientation orientation{};
  double q = 0.0;
  double e = 0.0;
};

// The orbit of an element set in the terms of its perihelion.
struct PerihelionOrbit {
  double arg_perihelion = 0.0;      // omega, degrees, ecliptic and equinox 1950.0
  double node = 0.0;                // Omega, degrees
  double inclination = 0.0;         // i, degrees
  double q = 0.0;                   // perihelion distance, AU
  double e = 0.0;                   // eccentricity
  time::CalendarDate perihelion{};  // T, the perihelion passage (ephemeris time)
};

// Forms T (as a Julian Date), P and Q of an orbit.
OrbitGeometry orbit_geometry(const PerihelionOrbit& orbit);

// Geocentric place of the object at table date t with the light time: the
// object's position is taken at t - delta * 0.0057756, iterated from t until
// the instant moves by at most 1e-6 day; the place is that of the last pass.
//   sun: solar_position(t)
// Failures: those of two_body_position; a distance that is not a number
// (which would never settle) throws the arithmetic report.
GeocentricPlace geocentric_place(double t, const OrbitGeometry& orbit, const Vector3& sun);

}  // namespace mpeph::astro
