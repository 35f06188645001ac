#include "driver/observables.h"

#include "astro/aspect.h"
#include "astro/magnitude.h"
#include "astro/observer.h"
#include "astro/solar.h"
#include "checked/checked_math.h"
#include "ends/places.h"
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
  table::set_place_fields(place.ra_hours, place.dec_degrees, row);
  table::move_past_month_end(row);
  return row;
}

table::EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                        const astro::OrbitGeometry& orbit,
                                        ends::Interrupt* interrupt) {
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
  if (model.classic()) return compute_observables(jd, elements, orbit, interrupt);
  checked::clear_float_flags();
  // The motions at the TT of the table date; the Earth's rotation at its UT
  // (a site's table dates are UT).
  const time::TtInstant tt =
      model.dates_in_ut() ? time::tt_of(time::UtInstant{jd}) : time::TtInstant{jd};
  const astro::Vector3 sun = astro::solar_position(tt.jd);
  const astro::Vector3 observer =
      model.site_fixed ? astro::observer_position_1950(*model.site_fixed, time::UtInstant{jd}, tt)
                       : astro::Vector3{};
  const astro::ObservedPlace seen = astro::observed_place(tt.jd, orbit, sun, observer, interrupt);
  const astro::Direction direction = astro::direction_of(
      model.to_j2000 ? astro::rotate(*model.to_j2000, seen.object) : seen.object);
  const astro::GeocentricPlace place{direction.ra_hours, direction.dec_degrees, seen.delta, seen.r};
  const time::CalendarDate date = time::jd_to_calendar(jd);
  const table::EphemerisRow row =
      observables_from_place(place, seen.sun, date, elements.abs_magnitude, elements.slope);
  checked::check_float_flags(ends::place::kRowFlags);
  return row;
}

}  // namespace mpeph::driver
