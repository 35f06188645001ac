#pragma once

#include <cstdint>

#include "astro/orientation.h"
#include "astro/vector3.h"
#include "ends/interrupt.h"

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

// Forms T, P and Q of an element set.
OrbitGeometry orbit_geometry(double arg_perihelion, double node, double inclination, double q,
                             double e, std::int32_t perihelion_year, std::int32_t perihelion_month,
                             double perihelion_day);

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
