// The geocentric place of the object: for each table date the light-time
// iteration, the distances and the right ascension and declination (the
// orbit's geometry: orbit.h).
//
// Units and frames: AU and days; right ascension in hours, declination in
// degrees, both geometric (light time included; no aberration, no nutation)
// in equatorial axes of the mean equator and equinox of 1950.0.  The Sun's
// vector (Earth -> Sun) comes in from solar_position in the same axes.
// Light time: 0.0057756 days per AU, i.e. c = 173.14 AU per day.
#pragma once

#include "astro/orbit.h"
#include "astro/vector3.h"
#include "ends/interrupt.h"

namespace mpeph::astro {

struct GeocentricPlace {
  double ra_hours = 0.0;     // 0 <= ra < 24, equator and equinox 1950.0
  double dec_degrees = 0.0;  // -90..90
  double delta = 0.0;        // distance from the Earth, AU
  double r = 0.0;            // distance from the Sun, AU
};

// Geocentric place of the object at table date t with the light time: the
// object's position is taken at t - delta * 0.0057756, iterated from t until
// the instant moves by at most 1e-6 day; the place is that of the last pass.
//   sun: solar_position(t)
// Failures: those of two_body_position; a distance that is not a number
// (which would never settle) throws the arithmetic report; an instant still
// unsettled after the 100th pass (an object near the speed of light) throws
// the orbit failure; a signal that asks the run to end (interrupt, polled in
// every pass) throws the interrupted end.
GeocentricPlace geocentric_place(double t, const OrbitGeometry& orbit, const Vector3& sun,
                                 ends::Interrupt* interrupt = nullptr);

}  // namespace mpeph::astro
