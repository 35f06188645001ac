// The forces on a minor planet or comet moving about the Sun.
//
// Computes: the heliocentric acceleration of a body of negligible mass: the
// Sun's attraction, the direct and indirect attractions of Mercury to Neptune
// with the Earth and the Moon as two bodies, and Pluto (each body's mass in
// units of the Sun's, DE440: planets/bodies.h), and the Sun's first
// post-Newtonian term in the Schwarzschild form of the parametrized
// post-Newtonian equations with beta = gamma = 1,
//   a = gm / (c^2 r^3) ((4 gm / r - v^2) r + 4 (r.v) v)
// (e.g. Moyer 2003, Formulation for Observed and Computed Values of Deep
// Space Network Data Types, eq. 4-61, kept to the Sun's terms).  Units: AU,
// days; the Sun's gm is the Gaussian constant squared, as the elements'
// mean motions assume; the speed of light 299792.458 km/s and the AU
// 149597870.7 km (IAU 2012).
//
// Left out: the planets' own relativistic terms, the Sun's oblateness (J2,
// under 1e-3 of the relativistic term at Mercury), the asteroids (the masses
// of Ceres, Pallas and Vesta are in planets/bodies.h, but their places are no
// theory's), non-gravitational forces (comets' outgassing, the Yarkovsky
// effect), which no catalogue line carries.
#pragma once

#include <array>
#include <cstddef>

#include "perturbed/conic.h"
#include "planets/bodies.h"
#include "planets/planet_cache.h"

namespace mpeph::perturbed {

// The speed of light in AU per day.
inline constexpr double kLightAuPerDay = 299792.458 * 86400.0 / 149597870.7;

struct ForceModel {
  double gm_sun = 0.0;                             // AU^3/day^2
  std::array<double, planets::kBodyCount> mass{};  // units of the Sun's; 0 leaves a body out
  bool relativity = false;                         // the Sun's post-Newtonian term
};

// The planets, the Moon and Pluto with the DE440 masses, and relativity.
ForceModel standard_model();
// The Sun alone (no relativity): two-body motion.
ForceModel sun_only_model();

// The acceleration (AU/day^2) of a body at r moving with v, the
// planets' places taken from `at` (heliocentric, the same axes as r).
Vector3 acceleration(const ForceModel& model, const planets::BodyPositions& at, const Vector3& r,
                     const Vector3& v);

// Whether the model needs the planets' places at all.
bool uses_planets(const ForceModel& model);

}  // namespace mpeph::perturbed
