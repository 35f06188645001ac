// The orbit of an element set: its perihelion terms, and the geometry that
// the light-time iteration (geocentric.h) needs, formed once per object.
//
// Units and frames: degrees and AU; the angles referred to the ecliptic and
// equinox of 1950.0; T in ephemeris time, as a Julian Date once formed.
#pragma once

#include "astro/orientation.h"
#include "time/calendar.h"

namespace mpeph::astro {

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

}  // namespace mpeph::astro
