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

}  // namespace

GeocentricPlace geocentric_place(double t, const OrbitGeometry& orbit, const Vector3& sun,
                                 ends::Interrupt* interrupt) {
  Vector3 p;
  Vector3 g;
  double delta = 0.0;
  double light_instant = t;
  for (int pass = 1;; ++pass) {
    ends::poll(interrupt);
    p = two_body_position(orbit.q, orbit.e, light_instant - orbit.perihelion_jd,
                          orbit.orientation.p, orbit.orientation.q, kGaussK, interrupt);
    g = Vector3{sun.x + p.x, sun.y + p.y, sun.z + p.z};
    delta = checked::checked_sqrt((g.x * g.x + g.y * g.y) + g.z * g.z,
                                  ends::place::kGeocentricDistance);
    const double previous = light_instant;
    light_instant = t - delta * kLightTimePerAu;
    if (std::fabs(light_instant - previous) <= kLightTimeTolerance) break;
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

  GeocentricPlace place;
  place.delta = delta;
  place.r = checked::checked_sqrt((p.x * p.x + p.y * p.y) + p.z * p.z,
                                  ends::place::kHeliocentricDistance);
  double alpha = checked::checked_atan2(g.y, g.x, ends::place::kRightAscension);
  if (alpha < 0.0) alpha = alpha + 2.0 * kPi;
  constexpr ends::Place at = ends::place::kDeclination;
  const double delta_dec =
      checked::checked_atan2(g.z, checked::checked_sqrt(g.x * g.x + g.y * g.y, at), at);
  place.ra_hours = alpha / (kDegree * kDegreesPerHour);
  place.dec_degrees = delta_dec / kDegree;
  return place;
}

}  // namespace mpeph::astro
