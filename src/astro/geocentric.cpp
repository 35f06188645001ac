#include "astro/geocentric.h"

#include <cmath>

#include "astro/constants.h"
#include "astro/two_body.h"
#include "checked/checked_math.h"
#include "ends/places.h"

namespace mpeph::astro {
namespace {

constexpr double kLightTimeTolerance = 1e-6;  // days
// Every real object settles in two to four passes; one that has not settled
// after this many moves near the speed of light, and its orbit has failed.
constexpr int kLightTimePasses = 100;
constexpr double kDegreesPerHour = 15.0;

// What the light-time passes leave: the object's heliocentric position p at
// the light instant, its vector g from the point of view and |g|.
struct LightTimePlace {
  Vector3 p;
  Vector3 g;
  double delta = 0.0;
};

// The light-time iteration of the table date t: the object's position is
// taken at t - delta * 0.0057756 until the instant moves by at most 1e-6
// day; `position_at` gives the heliocentric position at an instant, and
// `seen_from` turns it into the vector from the point of view (the Earth's
// centre, or an observer).
template <class PositionAt, class SeenFrom>
LightTimePlace light_time_passes(double t, PositionAt position_at, SeenFrom seen_from,
                                 ends::Interrupt* interrupt) {
  LightTimePlace place;
  double light_instant = t;
  for (int pass = 1;; ++pass) {
    ends::poll(interrupt);
    place.p = position_at(light_instant);
    const Vector3& g = place.g = seen_from(place.p);
    place.delta = checked::checked_sqrt((g.x * g.x + g.y * g.y) + g.z * g.z,
                                        ends::place::kGeocentricDistance);
    const double previous = light_instant;
    light_instant = t - place.delta * kLightTimePerAu;
    if (std::fabs(light_instant - previous) <= kLightTimeTolerance) return place;
    if (std::isnan(light_instant)) {
      // A place that is not a number would never settle: the failure that
      // made it is reported, or else the indefinite value itself.
      constexpr ends::Place at = ends::place::kLightTime;
      checked::check_float_flags(at);
      throw ends::arithmetic_failure(checked::kIndefinite, at);
    }
    if (pass == kLightTimePasses) {
      constexpr ends::Place at = ends::place::kLightTime;
      checked::check_float_flags(at);
      throw ends::plain_end(ends::EndKind::orbit_failure, at);
    }
  }
}

// Two-body motion on the orbit.
auto on_the_orbit(const OrbitGeometry& orbit, ends::Interrupt* interrupt) {
  return [&orbit, interrupt](double instant) {
    return two_body_position(orbit.q, orbit.e, instant - orbit.perihelion_jd, orbit.orientation.p,
                             orbit.orientation.q, kGaussK, interrupt);
  };
}

double heliocentric_distance(const Vector3& p) {
  return checked::checked_sqrt((p.x * p.x + p.y * p.y) + p.z * p.z,
                               ends::place::kHeliocentricDistance);
}

}  // namespace

Direction direction_of(const Vector3& g) {
  double alpha = checked::checked_atan2(g.y, g.x, ends::place::kRightAscension);
  if (alpha < 0.0) alpha = alpha + 2.0 * kPi;
  constexpr ends::Place at = ends::place::kDeclination;
  const double delta_dec =
      checked::checked_atan2(g.z, checked::checked_sqrt(g.x * g.x + g.y * g.y, at), at);
  return Direction{alpha / (kDegree * kDegreesPerHour), delta_dec / kDegree};
}

GeocentricPlace geocentric_place(double t, const OrbitGeometry& orbit, const Vector3& sun,
                                 ends::Interrupt* interrupt) {
  const auto from_the_earth = [&sun](const Vector3& p) {
    return Vector3{sun.x + p.x, sun.y + p.y, sun.z + p.z};
  };
  const LightTimePlace seen =
      light_time_passes(t, on_the_orbit(orbit, interrupt), from_the_earth, interrupt);
  GeocentricPlace place;
  place.delta = seen.delta;
  place.r = heliocentric_distance(seen.p);
  const Direction d = direction_of(seen.g);
  place.ra_hours = d.ra_hours;
  place.dec_degrees = d.dec_degrees;
  return place;
}

namespace {

template <class PositionAt>
ObservedPlace observed_along(double t, PositionAt position_at, const Vector3& sun,
                             const Vector3& observer, ends::Interrupt* interrupt) {
  ObservedPlace place;
  place.sun = Vector3{sun.x - observer.x, sun.y - observer.y, sun.z - observer.z};
  const Vector3& to_sun = place.sun;
  const auto from_the_observer = [&to_sun](const Vector3& p) {
    return Vector3{to_sun.x + p.x, to_sun.y + p.y, to_sun.z + p.z};
  };
  const LightTimePlace seen = light_time_passes(t, position_at, from_the_observer, interrupt);
  place.object = seen.g;
  place.delta = seen.delta;
  place.r = heliocentric_distance(seen.p);
  return place;
}

}  // namespace

ObservedPlace observed_place(double t, const OrbitGeometry& orbit, const Vector3& sun,
                             const Vector3& observer, ends::Interrupt* interrupt) {
  return observed_along(t, on_the_orbit(orbit, interrupt), sun, observer, interrupt);
}

ObservedPlace observed_place_along(double t, const std::function<Vector3(double)>& position_at,
                                   const Vector3& sun, const Vector3& observer,
                                   ends::Interrupt* interrupt) {
  return observed_along(t, position_at, sun, observer, interrupt);
}

Vector3 observed_velocity(const ObservedPlace& place, const Vector3& object_velocity,
                          const Vector3& sun_velocity, const Vector3& observer_velocity) {
  const Vector3 a{sun_velocity.x - observer_velocity.x, sun_velocity.y - observer_velocity.y,
                  sun_velocity.z - observer_velocity.z};
  const Vector3& v = object_velocity;
  const Vector3 u{place.object.x / place.delta, place.object.y / place.delta,
                  place.object.z / place.delta};
  const double u_a = (u.x * a.x + u.y * a.y) + u.z * a.z;
  const double u_v = (u.x * v.x + u.y * v.y) + u.z * v.z;
  const double distance_rate = (u_a + u_v) / (1.0 + kLightTimePerAu * u_v);
  const double slowed = 1.0 - kLightTimePerAu * distance_rate;
  return Vector3{a.x + v.x * slowed, a.y + v.y * slowed, a.z + v.z * slowed};
}

}  // namespace mpeph::astro
