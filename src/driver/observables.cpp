/*
 * Computes the row of one date, either on the classic geocentric path or under a model that can
 * bring a site, UT dates, another equinox, apparent places or perturbed motion. Both paths end in
 * observables_from_place, which derives the angles and the magnitude from the distances and the
 * Sun's vector. Plain arithmetic failures gather in the floating-point flags, so each stretch of
 * work is bracketed by a clear and a check. object_horizontal takes the object's place from the
 * same helper as the model's rows, so a night's events agree with them.
 */
#include "driver/observables.h"

#include "astro/aspect.h"
#include "astro/magnitude.h"
#include "astro/observer.h"
#include "astro/solar.h"
#include "checked/checked_math.h"
#include "ends/places.h"
#include "rows/row_sky.h"
#include "sky/airmass.h"
#include "table/print_preparation.h"
#include "time/delta_t.h"

namespace mpeph::driver {

table::EphemerisRow observables_from_place(const astro::GeocentricPlace& place,
                                           const astro::Vector3& sun,
                                           const time::CalendarDate& date, double abs_magnitude,
                                           double slope) {
  const astro::Aspect aspect = astro::aspect_of(sun, place.delta, place.r);

  table::EphemerisRow row;
  row.year = date.year;
  row.month = date.month;
  row.day = date.day;
  row.delta = place.delta;
  row.r = place.r;
  row.elongation = aspect.elongation;
  row.phase_angle = aspect.phase_angle;
  row.magnitude =
      astro::visual_magnitude(place.delta, place.r, abs_magnitude, slope, aspect.phase_angle);
  // Both calls below are given the row to complete, so the date fields must already be in it when
  // move_past_month_end runs.
  table::set_place_fields(place.ra_hours, place.dec_degrees, row);
  table::move_past_month_end(row);
  return row;
}

table::EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                        const astro::OrbitGeometry& orbit,
                                        ends::Interrupt* interrupt) {
  // A flag left raised by earlier work would otherwise be reported as a failure of this row.
  checked::clear_float_flags();
  const astro::Vector3 sun = astro::solar_position(jd);
  const astro::GeocentricPlace place = astro::geocentric_place(jd, orbit, sun, interrupt);
  const time::CalendarDate date = time::jd_to_calendar(jd);
  const table::EphemerisRow row =
      observables_from_place(place, sun, date, elements.abs_magnitude, elements.slope);
  checked::check_float_flags(ends::place::kRowFlags);
  return row;
}

table::EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                        const astro::OrbitGeometry& orbit, const RowModel& model,
                                        ends::Interrupt* interrupt) {
  // Under a site the sky is still computed in full and then dropped; a caller that wants it uses
  // the overload with sky_at_site.
  std::optional<table::SkyValues> sky;
  return compute_observables(jd, elements, orbit, model, interrupt, sky);
}

namespace {

// The object's place seen from the model's observer at the table date jd.
// The motions at the TT of the table date; the Earth's rotation at its UT (a
// site's table dates are UT).
// Under --perturbed the object and the Earth come from the integrated motion.
astro::ObservedPlace seen_from_observer(double jd, double jd_et, const astro::OrbitGeometry& orbit,
                                        const RowModel& model, ends::Interrupt* interrupt) {
  PerturbedMotion* const motion = model.perturbed.get();
  const astro::Vector3 sun = motion ? motion->sun(jd_et) : astro::solar_position(jd_et);
  // Without a site the observer is the zero vector, the Earth's centre, so the same calls below
  // serve both cases.
  const astro::Vector3 observer =
      model.site_fixed ? astro::observer_position_1950(*model.site_fixed, time::UtInstant{jd},
                                                       time::TtInstant{jd_et})
                       : astro::Vector3{};
  if (motion) return motion->observed(jd_et, sun, observer, interrupt);
  return astro::observed_place(jd_et, orbit, sun, observer, interrupt);
}

sky::SkyAt sky_of(double jd, double jd_et, const RowModel& model) {
  return sky::sky_at(model.site ? &*model.site : nullptr, model.air, sky::Instant{jd, jd_et});
}

}  // namespace

table::EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                        const astro::OrbitGeometry& orbit, const RowModel& model,
                                        ends::Interrupt* interrupt,
                                        std::optional<table::SkyValues>& sky_at_site) {
  // Emptied before anything else, so that a variable reused from date to date cannot keep the last
  // date's sky when the classic path returns early or there is no site.
  sky_at_site.reset();
  if (model.classic()) return compute_observables(jd, elements, orbit, interrupt);
  checked::clear_float_flags();
  // Only the motions use the shifted time; the calendar date of the row is still taken from jd, so
  // the table prints the date in its own scale.
  const double jd_et = model.dates_in_ut() ? time::tt_of(time::UtInstant{jd}).jd : jd;
  const astro::ObservedPlace seen = seen_from_observer(jd, jd_et, orbit, model, interrupt);
  // Only the direction is turned to the other equinox. Distances, elongation and phase angle do
  // not depend on the axes, so they are later computed from the unrotated vectors.
  astro::Direction direction = astro::direction_of(
      model.to_j2000 ? astro::rotate(*model.to_j2000, seen.object) : seen.object);
  const time::CalendarDate date = time::jd_to_calendar(jd);
  checked::check_float_flags(ends::place::kRowFlags);
  // The sky comes from ERFA, after the check of the row's own arithmetic.
  const rows::RowSky sky_there = rows::row_sky(model, jd, jd_et, seen.object);
  if (const std::optional<sky::ApparentPlace>& apparent = sky_there.apparent) {
    direction = astro::Direction{apparent->ra_hours, apparent->dec_degrees};
  }
  if (sky_there.at_site) {
    const sky::ObjectSky& seen_there = *sky_there.at_site;
    table::SkyValues values;
    values.jd = jd;
    values.altitude_deg = seen_there.object.altitude_deg;
    values.azimuth_deg = seen_there.object.azimuth_deg;
    values.hour_angle_hours = seen_there.object.hour_angle_hours;
    values.airmass = seen_there.airmass;
    values.sun_altitude_deg = seen_there.sun_altitude_deg;
    values.moon_altitude_deg = seen_there.moon_altitude_deg;
    values.moon_distance_deg = seen_there.moon_distance_deg;
    values.moon_illuminated = seen_there.moon_illuminated;
    sky_at_site = values;
  }
  // Drops whatever the sky's computation raised, so that the second check covers only the angles,
  // the magnitude and the fields made for printing.
  checked::clear_float_flags();
  const astro::GeocentricPlace place{direction.ra_hours, direction.dec_degrees, seen.delta, seen.r};
  const table::EphemerisRow row =
      observables_from_place(place, seen.sun, date, elements.abs_magnitude, elements.slope);
  checked::check_float_flags(ends::place::kRowFlags);
  return row;
}

rows::RowObject row_object(const elements::OrbitElements& elements,
                           const astro::OrbitGeometry& orbit, const RowModel& model,
                           ends::Interrupt* interrupt) {
  rows::RowObject object = rows::two_body_object(elements, orbit, interrupt);
  // The functions below hold their own share of the motion, so it lives as long as the returned
  // object even if the model goes first. interrupt is a bare pointer and must stay valid while
  // they are called.
  if (const std::shared_ptr<PerturbedMotion> motion = model.perturbed) {
    object.place_at = [motion, interrupt](double jd_et, const astro::Vector3& sun,
                                          const astro::Vector3& observer) {
      return motion->observed(jd_et, sun, observer, interrupt);
    };
    object.sun_at = [motion](double jd_et) { return motion->sun(jd_et); };
    object.velocity_at = nullptr;  // the motion from the integrated places either side
  }
  return object;
}

sky::Horizontal object_horizontal(double jd_ut, const astro::OrbitGeometry& orbit,
                                  const RowModel& model, ends::Interrupt* interrupt) {
  // The date is UT here whatever scale the model's table uses, so the shift to TT is
  // unconditional.
  const double jd_et = time::ut_to_tt(jd_ut);
  checked::clear_float_flags();
  const astro::ObservedPlace seen = seen_from_observer(jd_ut, jd_et, orbit, model, interrupt);
  checked::check_float_flags(ends::place::kRowFlags);
  const sky::SkyAt sky = sky_of(jd_ut, jd_et, model);
  // sky_axes is dereferenced without a test, so it must be set. The object is first turned to
  // J2000 axes because icrs_from_j2000 expects them.
  return sky::horizontal_place(sky,
                               sky::icrs_from_j2000(astro::rotate(*model.sky_axes, seen.object)));
}

}  // namespace mpeph::driver
