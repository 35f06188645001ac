#include "rows/full_row.h"

#include <algorithm>
#include <cmath>

#include "astro/aspect.h"
#include "astro/constants.h"
#include "astro/magnitude.h"
#include "astro/observer.h"
#include "astro/solar.h"
#include "astro/two_body.h"
#include "checked/checked_math.h"
#include "ends/places.h"
#include "ends/run_end.h"
#include "rows/row_sky.h"
#include "time/delta_t.h"

namespace mpeph::rows {
namespace {

constexpr double kKilometresPerAu = 149597870.7;
constexpr double kDegreesPerHour = 15.0;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kArcsecondsPerRadian = astro::kMasPerRadian / 1000.0;
constexpr double kFullCircle = 360.0;
constexpr double kB1950 = 1950.0;
constexpr double kJ2000 = 2000.0;

// The difference's step: 0.01 day from 0.001 AU on, 10 days per AU below,
// near the Sun no more than 0.05 of the time r^1.5 / k in which the
// object's heliocentric direction turns a radian, never below 2^-20 day,
// each taken down to a power of two (so that the table date plus or minus
// one or two steps is exact).
constexpr double kLongestStep = 0.01;
constexpr double kStepPerAu = 10.0;
constexpr double kStepPerTurningTime = 0.05;
constexpr double kShortestStep = 0x1p-20;
// From this distance from the Earth and from the Sun on the two places
// either side of the date suffice.
constexpr double kTwoPlacesFrom = 0.1;
// From this least distance from the Earth on, the Earth's velocity of the
// main terms of the Sun's theory (off by 2.5e-6 AU a day) moves the
// direction by less than 0.002"/min.
constexpr double kMainTermsFrom = 0.2;
// The largest distance of the Earth's centre from the Sun (its aphelion,
// 1.0167 AU, with the Moon's pull and a margin).
constexpr double kFarthestEarth = 1.02;

// The place of one instant: the vector from the observer to the object in
// the model's axes, and what the row's other values need.
struct Seen {
  astro::Vector3 object;  // observer -> object, axes of the model's equinox
  astro::ObservedPlace place;
  // With the motion: the velocities of the Sun and the observer at the date
  // (1950.0 axes, AU per day).
  astro::Vector3 sun_velocity;
  astro::Vector3 observer_velocity;
};

// The place of the table date jd; with_motion: with the velocities of the
// Sun and the observer (an object without an Earth of its own).
Seen seen_at(double jd, const RowObject& object, const RowModel& model, double& jd_et,
             bool with_motion = false) {
  // The motions at the TT of the table date; the Earth's rotation at its UT.
  const time::TtInstant tt =
      model.dates_in_ut() ? time::tt_of(time::UtInstant{jd}) : time::TtInstant{jd};
  jd_et = tt.jd;
  Seen seen;
  std::optional<astro::Vector3> sun;
  if (object.sun_at) {
    sun = object.sun_at(tt.jd);
  } else if (with_motion) {
    // The Earth's velocity of the main terms does for an object that never
    // comes near (rows/row_model.h).
    const astro::SolarVelocity velocity = object.least_distance_au >= kMainTermsFrom
                                              ? astro::SolarVelocity::main_terms
                                              : astro::SolarVelocity::full;
    const std::optional<astro::SolarMotion> held =
        model.suns ? model.suns->motion_at(tt.jd, velocity) : std::nullopt;
    const astro::SolarMotion moving = held ? *held : astro::solar_motion(tt.jd, velocity);
    sun = moving.position;
    seen.sun_velocity = moving.velocity;
  } else {
    if (model.suns) sun = model.suns->at(tt.jd);
    if (!sun) sun = astro::solar_position(tt.jd);
  }
  astro::Vector3 observer;
  if (model.site_fixed && with_motion) {
    const astro::ObserverMotion moving =
        astro::observer_motion_1950(*model.site_fixed, time::UtInstant{jd}, tt);
    observer = moving.position;
    seen.observer_velocity = moving.velocity;
  } else if (model.site_fixed) {
    observer = astro::observer_position_1950(*model.site_fixed, time::UtInstant{jd}, tt);
  }
  seen.place = object.place_at(jd_et, *sun, observer);
  seen.object =
      model.to_j2000 ? astro::rotate(*model.to_j2000, seen.place.object) : seen.place.object;
  return seen;
}

astro::Vector3 unit(const astro::Vector3& v) {
  const double length =
      checked::checked_sqrt((v.x * v.x + v.y * v.y) + v.z * v.z, ends::place::kSkyMotion);
  return astro::Vector3{v.x / length, v.y / length, v.z / length};
}

// V by the object's law, or none where the law gives no value.
std::optional<double> magnitude_of(const astro::ObservedPlace& place, double phase_deg,
                                   const RowObject& object) {
  // A failure raised before belongs to the row, not to V.
  checked::check_float_flags(ends::place::kRowFlags);
  try {
    const double v = astro::visual_magnitude(place.delta, place.r, object.abs_magnitude,
                                             object.slope, phase_deg);
    checked::check_float_flags(ends::place::kRowFlags);
    return v;
  } catch (const ends::RunEnd& end) {
    if (end.kind == ends::EndKind::interrupted) throw;
    checked::clear_float_flags();
    return std::nullopt;
  }
}

// The derivative of a unit vector of the direction, per day, by the
// difference of the places h either side (two_places), or of the places one
// and two steps either side, whose error is of the fourth order in h.
astro::Vector3 derivative(const astro::Vector3& before2, const astro::Vector3& before1,
                          const astro::Vector3& after1, const astro::Vector3& after2, double h,
                          bool two_places) {
  const auto of = [&](double b2, double b1, double a1, double a2) {
    if (two_places) return (a1 - b1) / (2.0 * h);
    return ((b2 - a2) + 8.0 * (a1 - b1)) / (12.0 * h);
  };
  return astro::Vector3{of(before2.x, before1.x, after1.x, after2.x),
                        of(before2.y, before1.y, after1.y, after2.y),
                        of(before2.z, before1.z, after1.z, after2.z)};
}

// The motion on the sky at the direction u (a unit vector) whose derivative
// is du (per day).
void set_motion(const astro::Vector3& u, const astro::Vector3& du, FullRow& row) {
  // The local east and north of the direction.
  const double alpha = std::atan2(u.y, u.x);
  const double rho = std::sqrt(u.x * u.x + u.y * u.y);
  const astro::Vector3 east{-std::sin(alpha), std::cos(alpha), 0.0};
  const astro::Vector3 north{-u.z * std::cos(alpha), -u.z * std::sin(alpha), rho};
  constexpr double kPerDayToPerMinute = kArcsecondsPerRadian / kMinutesPerDay;
  row.ra_rate_arcsec_min = ((du.x * east.x + du.y * east.y) + du.z * east.z) * kPerDayToPerMinute;
  row.dec_rate_arcsec_min =
      ((du.x * north.x + du.y * north.y) + du.z * north.z) * kPerDayToPerMinute;
  row.rate_arcsec_min = std::hypot(row.ra_rate_arcsec_min, row.dec_rate_arcsec_min);
  row.pa_deg = std::nullopt;
  if (row.rate_arcsec_min > 0.0) {
    double pa = std::atan2(row.ra_rate_arcsec_min, row.dec_rate_arcsec_min) / astro::kDegree;
    if (pa < 0.0) pa = pa + kFullCircle;
    if (pa >= kFullCircle) pa = pa - kFullCircle;
    row.pa_deg = pa;
  }
}

// The derivative of the unit vector of the direction, per day, by the
// difference of the places computed as the row's own either side of jd.
astro::Vector3 motion_from_places(double jd, double delta, double r, const RowObject& object,
                                  const RowModel& model) {
  const double h = rate_step_days(delta, r);
  const auto direction_at = [&](double date) {
    double unused_et = 0.0;
    return unit(seen_at(date, object, model, unused_et).object);
  };
  // Far from the Earth the motion changes slowly enough for the difference of
  // the two places either side; nearer, four places.
  const bool two_places = delta >= kTwoPlacesFrom && r >= kTwoPlacesFrom;
  const astro::Vector3 before1 = direction_at(jd - h);
  const astro::Vector3 after1 = direction_at(jd + h);
  const astro::Vector3 before2 = two_places ? before1 : direction_at(jd - 2.0 * h);
  const astro::Vector3 after2 = two_places ? after1 : direction_at(jd + 2.0 * h);
  const double step = ((jd + h) - (jd - h)) / 2.0;
  return derivative(before2, before1, after1, after2, step, two_places);
}

// The derivative of the direction from the velocities: the vector's rate
// over its length (its part along the direction, the change of the
// distance, drops out where the motion is split into east and north).
astro::Vector3 motion_from_velocities(const Seen& seen, const RowObject& object,
                                      const RowModel& model) {
  const astro::ObservedPlace& place = seen.place;
  // The object's heliocentric position at the light instant.
  const astro::Vector3 position{place.object.x - place.sun.x, place.object.y - place.sun.y,
                                place.object.z - place.sun.z};
  const astro::Vector3 rate = astro::observed_velocity(place, object.velocity_at(position),
                                                       seen.sun_velocity, seen.observer_velocity);
  const astro::Vector3 turned = model.to_j2000 ? astro::rotate(*model.to_j2000, rate) : rate;
  return astro::Vector3{turned.x / place.delta, turned.y / place.delta, turned.z / place.delta};
}

}  // namespace

double rate_step_days(double delta_au, double r_au) {
  const double turning_time = r_au * std::sqrt(r_au) / astro::kGaussK;
  const double step =
      std::min({kLongestStep, kStepPerAu * delta_au, kStepPerTurningTime * turning_time});
  if (!(step > kShortestStep)) return kShortestStep;
  return std::ldexp(1.0, std::ilogb(step));
}

FullRow full_row(double jd, const RowObject& object, const RowModel& model) {
  checked::clear_float_flags();
  FullRow row;
  row.jd = jd;
  // An object of two-body motion seen from the Earth of the Sun's theory has
  // the velocities that give the motion; one with an Earth of its own (an
  // integrated motion) takes the difference of its places either side.
  const bool from_velocities = object.velocity_at && !object.sun_at;
  const Seen seen = seen_at(jd, object, model, row.jd_et, from_velocities);
  const astro::Direction direction = astro::direction_of(seen.object);
  row.ra_deg = direction.ra_hours * kDegreesPerHour;
  if (row.ra_deg >= kFullCircle) row.ra_deg = row.ra_deg - kFullCircle;  // 24h less an ulp
  row.dec_deg = direction.dec_degrees;
  row.equinox = model.to_j2000 ? kJ2000 : kB1950;
  row.delta_au = seen.place.delta;
  row.delta_km = seen.place.delta * kKilometresPerAu;
  row.r_au = seen.place.r;
  const astro::Aspect aspect = astro::aspect_of(seen.place.sun, seen.place.delta, seen.place.r);
  row.elongation_deg = aspect.elongation;
  row.phase_deg = aspect.phase_angle;
  row.v_mag = magnitude_of(seen.place, aspect.phase_angle, object);

  set_motion(unit(seen.object),
             from_velocities
                 ? motion_from_velocities(seen, object, model)
                 : motion_from_places(jd, seen.place.delta, seen.place.r, object, model),
             row);
  checked::check_float_flags(ends::place::kRowFlags);
  // The apparent place and the sky at the site come from ERFA, after the
  // check of the row's own arithmetic, as in the printed row.
  RowSky sky = row_sky(model, jd, row.jd_et, seen.place.object);
  row.sky = sky.at_site;
  if (sky.apparent) {
    double ra = sky.apparent->ra_hours * kDegreesPerHour;
    if (ra >= kFullCircle) ra = ra - kFullCircle;
    row.ra_apparent_deg = ra;
    row.dec_apparent_deg = sky.apparent->dec_degrees;
  }
  return row;
}

RowObject two_body_object(const elements::OrbitElements& elements,
                          const astro::OrbitGeometry& orbit, ends::Interrupt* interrupt) {
  RowObject object;
  object.place_at = [&orbit, interrupt](double jd_et, const astro::Vector3& sun,
                                        const astro::Vector3& observer) {
    return astro::observed_place(jd_et, orbit, sun, observer, interrupt);
  };
  object.velocity_at = [&orbit](const astro::Vector3& position) {
    return astro::two_body_velocity(orbit.q, orbit.e, position, orbit.orientation.p,
                                    orbit.orientation.q, astro::kGaussK);
  };
  object.least_distance_au = std::max(0.0, orbit.q - kFarthestEarth);
  object.abs_magnitude = elements.abs_magnitude;
  object.slope = elements.slope;
  return object;
}

}  // namespace mpeph::rows
