// The motion of a table under --perturbed: the object integrated with the
// planets from the epoch of its elements, and the observer's Earth from the
// same planets' theory, both in the program's 1950.0 equatorial axes.
#pragma once

#include <memory>

#include "astro/geocentric.h"
#include "astro/orbit.h"
#include "astro/rotation.h"
#include "astro/vector3.h"
#include "ends/interrupt.h"
#include "perturbed/force.h"
#include "perturbed/trajectory.h"
#include "planets/planet_cache.h"

namespace mpeph::driver {

class PerturbedMotion {
 public:
  // The object of the orbit (its T, P, Q, q, e in the 1950.0 axes),
  // osculating at epoch_jd (ephemeris time).  planets: the planets' places,
  // shared by the objects of a batch over the same dates so that the batch
  // pays for them once (one thread at a time); null gives the motion a cache
  // of its own.
  PerturbedMotion(const astro::OrbitGeometry& orbit, double epoch_jd,
                  std::shared_ptr<planets::PlanetCache> planets = nullptr,
                  ends::Interrupt* interrupt = nullptr);
  PerturbedMotion(const PerturbedMotion&) = delete;
  PerturbedMotion& operator=(const PerturbedMotion&) = delete;

  // The object's heliocentric position at jd (ephemeris time), AU.
  astro::Vector3 position(double jd);
  // The vector from the Earth's centre to the Sun at jd, AU.
  astro::Vector3 sun(double jd);
  // The object's place seen from `observer` (from the Earth's centre, AU) at
  // jd_et, the Sun at `sun` from the Earth's centre: the light-time passes
  // along the integrated motion, every position from its dense output.
  astro::ObservedPlace observed(double jd_et, const astro::Vector3& sun,
                                const astro::Vector3& observer, ends::Interrupt* interrupt);

  const perturbed::Trajectory& trajectory() const { return trajectory_; }

 private:
  astro::Matrix3 to_1950_;
  perturbed::ForceModel model_;
  std::shared_ptr<planets::PlanetCache> planets_;
  perturbed::Trajectory trajectory_;
};

}  // namespace mpeph::driver
