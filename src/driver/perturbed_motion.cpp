#include "driver/perturbed_motion.h"

#include <cfenv>
#include <cmath>
#include <utility>

#include "astro/iau1976_precession.h"
#include "checked/checked_math.h"
#include "ends/places.h"
#include "ends/run_end.h"
#include "perturbed/start.h"

namespace mpeph::driver {
namespace {

// The integration and the planets' theories are the libraries' arithmetic:
// what they do on the way (a division some compilers carry out on a branch
// not taken, a theory's own intermediate overflow) is theirs.  The row's
// failure flags are kept as they were around them; a place that comes out
// not finite ends the run as the orbit failure of the integration.
class RowFlagsKept {
 public:
  RowFlagsKept() { std::fegetexceptflag(&saved_, checked::kFailureFlags); }
  RowFlagsKept(const RowFlagsKept&) = delete;
  RowFlagsKept& operator=(const RowFlagsKept&) = delete;
  ~RowFlagsKept() { std::fesetexceptflag(&saved_, checked::kFailureFlags); }

 private:
  std::fexcept_t saved_{};
};

astro::Vector3 finite(const astro::Vector3& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
    throw ends::plain_end(ends::EndKind::orbit_failure, ends::place::kIntegration);
  }
  return v;
}

}  // namespace

PerturbedMotion::PerturbedMotion(const astro::OrbitGeometry& orbit, double epoch_jd,
                                 std::shared_ptr<planets::PlanetCache> planets,
                                 ends::Interrupt* interrupt)
    : to_1950_(astro::precession_j2000_to_1950()),
      model_(perturbed::standard_model()),
      planets_(planets ? std::move(planets) : std::make_shared<planets::PlanetCache>()),
      trajectory_(model_, *planets_, epoch_jd,
                  perturbed::sun_state(perturbed::equatorial_conic(orbit), epoch_jd), interrupt) {}

astro::Vector3 PerturbedMotion::position(double jd) {
  const RowFlagsKept kept;
  return finite(astro::rotate(to_1950_, trajectory_.position(jd)));
}

astro::Vector3 PerturbedMotion::sun(double jd) {
  const RowFlagsKept kept;
  const astro::Vector3 earth = finite(planets_->position(planets::Body::earth, jd));
  return astro::rotate(to_1950_, astro::Vector3{-earth.x, -earth.y, -earth.z});
}

astro::ObservedPlace PerturbedMotion::observed(double jd_et, const astro::Vector3& sun,
                                               const astro::Vector3& observer,
                                               ends::Interrupt* interrupt) {
  return astro::observed_place_along(
      jd_et, [this](double instant) { return position(instant); }, sun, observer, interrupt);
}

}  // namespace mpeph::driver
