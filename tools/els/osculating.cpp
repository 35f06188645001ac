/*
 * Carries an orbit to another date in three stages: elements to a conic on equatorial axes, that
 * conic to a state integrated with the planets, and the final state back to elements on the
 * ecliptic. Both line formats share this path because they enter it as q, e and T; they part again
 * only when the result is filled in. A failed integration, or a minor planet's orbit that is no
 * longer elliptic, comes back as a FieldError.
 */
#include "els/osculating.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/constants.h"
#include "astro/orbit_rotation.h"
#include "els/els_line.h"
#include "ends/run_end.h"
#include "perturbed/force.h"
#include "perturbed/start.h"
#include "perturbed/trajectory.h"
#include "time/calendar.h"

namespace mpeph::els {
namespace {

using perturbed::Vector3;

perturbed::EclipticElements ecliptic_elements(const SourceOrbit& s) {
  if (s.format == SourceOrbit::Format::minor_planet) {
    return perturbed::minor_planet_elements(s.semimajor_axis, s.eccentricity, s.mean_anomaly,
                                            s.epoch_jd, s.arg_perihelion, s.node, s.inclination);
  }
  return perturbed::EclipticElements{s.perihelion_distance, s.eccentricity, s.perihelion_jd,
                                     s.arg_perihelion,      s.node,         s.inclination};
}

// The day's fraction is cut, not rounded: a perihelion on 1992 12 19.8047 reads 1992-12-19.
std::string date_words(double jd) {
  const time::CalendarDate d = time::jd_to_calendar(jd);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month,
                static_cast<int>(std::floor(d.day)));
  return text;
}

}  // namespace

std::variant<SourceOrbit, FieldError> osculating_at(const SourceOrbit& source, double epoch_jd,
                                                    planets::PlanetCache& planets) {
  const double from = source.epoch_given ? source.epoch_jd : source.perihelion_jd;
  const perturbed::Conic start = perturbed::equatorial_conic(ecliptic_elements(source));
  const perturbed::ForceModel model = perturbed::standard_model();
  perturbed::State state;
  try {
    perturbed::Trajectory motion(model, planets, from, perturbed::sun_state(start, from));
    state = motion.state(epoch_jd);
  } catch (const ends::RunEnd&) {
    return FieldError{"the orbit", "its integration with the planets from " + date_words(from) +
                                       " to " + date_words(epoch_jd) +
                                       " failed: it falls into the Sun or a planet"};
  }
  constexpr double gm = astro::kGaussK * astro::kGaussK;
  const perturbed::Conic c = perturbed::osculating_conic(state, epoch_jd, gm);
  // The transpose of a rotation is its inverse, so this turns equatorial vectors back to the
  // ecliptic.
  const astro::Matrix3 to_ecliptic = astro::transpose(perturbed::ecliptic_j2000_to_equator());
  const Vector3 p = astro::rotate(to_ecliptic, c.p);
  const Vector3 q = astro::rotate(to_ecliptic, c.q_vec);
  // The pole must be p cross q in this order; swapped, it would point the opposite way and
  // describe retrograde motion.
  const astro::OrbitAngles angles =
      astro::angles_from_directions(astro::OrbitDirections{perturbed::cross(p, q), p});

  SourceOrbit out = source;
  out.epoch_jd = epoch_jd;
  out.epoch_date = time::jd_to_calendar(epoch_jd);
  out.epoch_given = true;
  out.arg_perihelion = angles.arg_perihelion;
  out.node = angles.node;
  out.inclination = angles.inclination;
  out.eccentricity = c.e;
  if (source.format == SourceOrbit::Format::comet) {
    out.perihelion_distance = c.q;
    out.perihelion_jd = c.perihelion_jd;
    return out;
  }
  // Written as a negation so that a NaN eccentricity is refused too, and placed before the
  // division by 1 - e.
  if (!(c.e < 1.0)) {
    return FieldError{"the orbit", "integrated with the planets to " + date_words(epoch_jd) +
                                       " it is no longer an ellipse (e = " + number_text(c.e) +
                                       ")"};
  }
  out.semimajor_axis = c.q / (1.0 - c.e);
  out.mean_motion = catalogue::kepler_mean_motion(out.semimajor_axis);
  const double m = out.mean_motion * (epoch_jd - c.perihelion_jd);
  // floor brings negative angles up as well: 30 degrees before perihelion, m = -30 gives -30 + 360
  // = 330.
  out.mean_anomaly = m - 360.0 * std::floor(m / 360.0);
  return out;
}

}  // namespace mpeph::els
