// The geocentric place of the object: for each table date the light-time
// iteration, the distances and the right ascension and declination (the
// orbit's geometry: orbit.h).
//
// Units and frames: AU and days; right ascension in hours, declination in
// degrees, both geometric (light time included; no aberration, no nutation)
// in equatorial axes of the mean equator and equinox of 1950.0.  The Sun's
// vector (Earth -> Sun) comes in from solar_position in the same axes.
// Light time: 0.0057756 days per AU, i.e. c = 173.14 AU per day.
//
// Literature: the light time for unit distance of the IAU (1976) system of
// astronomical constants, 499.004782 s = 0.00577552 day, rounded here to
// five figures; the geometric place by iterating the light time on the
// object's position with the Earth's taken at the table date, as in the
// Explanatory Supplement to the Astronomical Almanac (P. K. Seidelmann, ed.,
// 1992), chapter 3.
#pragma once

#include <functional>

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

// The place seen from an observer away from the Earth's centre.
struct ObservedPlace {
  Vector3 object;      // observer -> object at the light instant, AU, axes of sun
  Vector3 sun;         // observer -> Sun at t (sun - observer), AU
  double delta = 0.0;  // |object|: the object's distance from the observer, AU
  double r = 0.0;      // the object's distance from the Sun at the light instant, AU
};

// The place of the object at table date t seen from `observer` (the vector
// from the Earth's centre to the observer at t, AU, in the axes of sun): the
// same light-time iteration as geocentric_place, on the observer's distance.
// The Sun and the observer are taken at t, the object at the light instant.
// With observer (0, 0, 0) every value is geocentric_place's, to the bit.
// Failures: those of geocentric_place.
ObservedPlace observed_place(double t, const OrbitGeometry& orbit, const Vector3& sun,
                             const Vector3& observer, ends::Interrupt* interrupt = nullptr);

// The rate of change of place.object (observer -> object at the light
// instant) per day of the table date t, from the object's heliocentric
// velocity at the light instant and the velocities of the Sun (from the
// Earth's centre) and of the observer at t, AU per day.  The light instant
// t - |object| * 0.0057756 moves with the distance, so the object's motion
// enters slowed by the light time's own rate: with A = sun_velocity -
// observer_velocity, V the object's velocity and u the unit vector of
// object, the distance changes at x = u.(A + V) / (1 + 0.0057756 u.V) and
// the vector at A + V (1 - 0.0057756 x).  This is the derivative of the
// fixed point of the light-time passes, which settle to 1e-6 day.
Vector3 observed_velocity(const ObservedPlace& place, const Vector3& object_velocity,
                          const Vector3& sun_velocity, const Vector3& observer_velocity);

// The same place of an object whose heliocentric position at an instant
// (AU, the axes of sun) comes from position_at instead of the orbit (an
// integrated motion): the same light-time iteration and distances.
// Failures: those of position_at, and of the light-time iteration.
ObservedPlace observed_place_along(double t, const std::function<Vector3(double)>& position_at,
                                   const Vector3& sun, const Vector3& observer,
                                   ends::Interrupt* interrupt = nullptr);

// Right ascension and declination of the direction g, formed as
// geocentric_place forms them (the same arithmetic and report places).
struct Direction {
  double ra_hours = 0.0;     // 0 <= ra < 24
  double dec_degrees = 0.0;  // -90..90
};
Direction direction_of(const Vector3& g);

}  // namespace mpeph::astro
