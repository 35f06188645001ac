#include "perturbed/force.h"

#include <cmath>

#include "astro/constants.h"

namespace mpeph::perturbed {
namespace {

// The attraction of a body of mass ratio m at b on the object at r, with the
// Sun's acceleration toward the body taken off (the indirect term).
Vector3 planet_pull(double gm, const Vector3& b, const Vector3& r) {
  const Vector3 d = b - r;
  const double d2 = dot(d, d);
  const double d3 = d2 * std::sqrt(d2);
  const double b2 = dot(b, b);
  const double b3 = b2 * std::sqrt(b2);
  return (gm / d3) * d - (gm / b3) * b;
}

}  // namespace

ForceModel standard_model() {
  ForceModel m;
  m.gm_sun = astro::kGaussK * astro::kGaussK;
  for (const planets::Body b : planets::kAllBodies) {
    m.mass[planets::index_of(b)] = planets::mass_ratio(b);
  }
  m.relativity = true;
  return m;
}

ForceModel sun_only_model() {
  ForceModel m;
  m.gm_sun = astro::kGaussK * astro::kGaussK;
  return m;
}

bool uses_planets(const ForceModel& model) {
  for (const double m : model.mass) {
    if (m != 0.0) return true;
  }
  return false;
}

Vector3 acceleration(const ForceModel& model, const planets::BodyPositions& at, const Vector3& r,
                     const Vector3& v) {
  const double gm = model.gm_sun;
  const double r2 = dot(r, r);
  const double rn = std::sqrt(r2);
  const double r3 = r2 * rn;
  Vector3 a = (-gm / r3) * r;
  for (std::size_t k = planets::kBodyCount; k-- > 0;) {
    if (model.mass[k] != 0.0) a = a + planet_pull(gm * model.mass[k], at[k], r);
  }
  if (model.relativity) {
    constexpr double c2 = kLightAuPerDay * kLightAuPerDay;
    const double f = gm / (c2 * r3);
    a = a + (f * (4.0 * gm / rn - dot(v, v))) * r + (f * 4.0 * dot(r, v)) * v;
  }
  return a;
}

}  // namespace mpeph::perturbed
