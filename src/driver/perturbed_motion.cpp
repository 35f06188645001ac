#include "driver/perturbed_motion.h"

#include <utility>

#include "astro/iau1976_precession.h"
#include "perturbed/start.h"

namespace mpeph::driver {

PerturbedMotion::PerturbedMotion(const astro::OrbitGeometry& orbit, double epoch_jd,
                                 std::shared_ptr<planets::PlanetCache> planets,
                                 ends::Interrupt* interrupt)
    : to_1950_(astro::precession_j2000_to_1950()),
      model_(perturbed::standard_model()),
      planets_(planets ? std::move(planets) : std::make_shared<planets::PlanetCache>()),
      trajectory_(model_, *planets_, epoch_jd,
                  perturbed::sun_state(perturbed::equatorial_conic(orbit), epoch_jd), interrupt) {}

astro::Vector3 PerturbedMotion::position(double jd) {
  return astro::rotate(to_1950_, trajectory_.position(jd));
}

astro::Vector3 PerturbedMotion::sun(double jd) {
  const astro::Vector3 earth = planets_->position(planets::Body::earth, jd);
  return astro::rotate(to_1950_, astro::Vector3{-earth.x, -earth.y, -earth.z});
}

}  // namespace mpeph::driver
