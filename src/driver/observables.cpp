#include "driver/observables.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "astro/aspect.h"
#include "astro/magnitude.h"
#include "astro/observer.h"
#include "astro/solar.h"
#include "checked/checked_math.h"
#include "ends/places.h"
#include "sky/airmass.h"
#include "table/row_format.h"
#include "time/delta_t.h"

namespace mpeph::driver {
namespace {

inline constexpr double kMinutesPerUnit = 60.0;

// Near the pole right ascension is shown less finely: whole minutes from
// 85 degrees, tenths from 70.  The added half of the last shown digit turns
// the editor's rounding to two decimals into a rounding to the shown digit.
inline constexpr double kWholeMinutesFrom = 85.0;
inline constexpr double kTenthsFrom = 70.0;
inline constexpr double kWholeMinuteHalf = 0.5;
inline constexpr double kTenthHalf = static_cast<double>(0.05f);  // held in single precision
inline constexpr std::int32_t kPrecisionHundredths = 0;
inline constexpr std::int32_t kPrecisionTenths = 1;
inline constexpr std::int32_t kPrecisionWholeMinutes = 2;

inline constexpr std::int32_t kHoursPerDay = 24;

struct RightAscension {
  std::int32_t hours = 0;
  double minutes = 0.0;
  std::int32_t precision = kPrecisionHundredths;
};

struct Declination {
  double degrees = 0.0;  // unsigned, after the carry of the minutes
  double minutes = 0.0;  // unsigned
};

// Minutes of arc that would print as 60.0 go into the degrees.
Declination carried_declination(const SexagesimalParts& dec) {
  Declination d{std::fabs(dec.whole), std::fabs(dec.remainder)};
  if (d.minutes > table::kArcMinutesCarry) {
    d.degrees = d.degrees + 1.0;
    d.minutes = 0.0;
  }
  return d;
}

// Hours and minutes of time with their carries and the precision that the
// (carried) whole degrees of declination call for.
RightAscension carried_right_ascension(const SexagesimalParts& ra, double abs_dec_degrees) {
  RightAscension a{checked::checked_trunc_int32(ra.whole, ends::place::kWholeHours), ra.remainder,
                   kPrecisionHundredths};
  if (a.minutes > table::kTimeMinutesCarry) {
    a.hours = a.hours + 1;
    a.minutes = 0.0;
  }
  if (abs_dec_degrees >= kWholeMinutesFrom) {
    a.precision = kPrecisionWholeMinutes;
    a.minutes = a.minutes + kWholeMinuteHalf;
  } else if (abs_dec_degrees >= kTenthsFrom) {
    a.precision = kPrecisionTenths;
    a.minutes = a.minutes + kTenthHalf;
  }
  if (a.precision != kPrecisionHundredths && a.minutes > table::kTimeMinutesCarry) {
    a.hours = a.hours + 1;
    a.minutes = 0.0;
  }
  if (a.hours == kHoursPerDay) a.hours = 0;
  return a;
}

// Right ascension and declination of the row, from hours and degrees.
void set_place_fields(double ra_hours, double dec_degrees, table::EphemerisRow& row) {
  const SexagesimalParts ra = sexagesimal_split(ra_hours);
  const SexagesimalParts dec = sexagesimal_split(dec_degrees);
  const Declination d = carried_declination(dec);
  const RightAscension a = carried_right_ascension(ra, d.degrees);
  row.ra_hours = static_cast<double>(a.hours);
  row.ra_minutes = a.minutes;
  row.ra_precision = a.precision;
  // The sign goes on both parts, so a declination between -1 and 0 degrees
  // keeps it as a minus zero (or as -1 after a carry).
  const double sign = dec_degrees < 0.0 ? -1.0 : 1.0;
  row.dec_degrees = sign * d.degrees;
  row.dec_minutes = sign * d.minutes;
}

// Moves a day that would print as the day after its month's last day into
// the next month (the limits: day_past_month_end, from the row's day field).
// At most one move, at most once.
void move_past_month_end(table::EphemerisRow& row) {
  constexpr double kLongestMonth = 31.0;
  if (row.day > table::day_past_month_end(kLongestMonth)) {
    row.month = row.month + 1;
    row.day = row.day - kLongestMonth;
    if (row.month > time::kMonthsPerYear) {
      row.year = row.year + 1;
      row.month = 1;
    }
    return;
  }
  const auto days = static_cast<double>(time::days_in_month(row.year, row.month));
  if (days < kLongestMonth && row.day > table::day_past_month_end(days)) {
    row.month = row.month + 1;
    row.day = row.day - days;
  }
}

}  // namespace

SexagesimalParts sexagesimal_split(double x) {
  SexagesimalParts parts;
  parts.whole =
      static_cast<double>(checked::checked_trunc_int32(x, ends::place::kSexagesimalSplit));
  parts.remainder = (x - parts.whole) * kMinutesPerUnit;
  return parts;
}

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
  set_place_fields(place.ra_hours, place.dec_degrees, row);
  move_past_month_end(row);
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
  std::optional<table::SkyValues> sky;
  return compute_observables(jd, elements, orbit, model, interrupt, sky);
}

namespace {

// The object's place seen from the model's observer at the table date jd.
astro::ObservedPlace seen_from_observer(double jd, double jd_et, const astro::OrbitGeometry& orbit,
                                        const RowModel& model, ends::Interrupt* interrupt) {
  const astro::Vector3 sun = astro::solar_position(jd_et);
  const astro::Vector3 observer = model.site_fixed
                                      ? astro::observer_position_1950(*model.site_fixed, jd, jd_et)
                                      : astro::Vector3{};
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
  sky_at_site.reset();
  if (model.classic()) return compute_observables(jd, elements, orbit, interrupt);
  checked::clear_float_flags();
  const double jd_et = model.universal_time ? time::ut_to_tt(jd) : jd;
  const astro::ObservedPlace seen = seen_from_observer(jd, jd_et, orbit, model, interrupt);
  astro::Direction direction = astro::direction_of(
      model.to_j2000 ? astro::rotate(*model.to_j2000, seen.object) : seen.object);
  const time::CalendarDate date = time::jd_to_calendar(jd);
  checked::check_float_flags(ends::place::kRowFlags);
  // The sky comes from ERFA, after the check of the row's own arithmetic.
  if (model.sky_axes) {
    const sky::SkyAt sky = sky_of(jd, jd_et, model);
    const astro::Vector3 object = sky::icrs_from_j2000(astro::rotate(*model.sky_axes, seen.object));
    if (model.apparent) {
      const sky::ApparentPlace apparent = sky::apparent_place(sky, object);
      direction = astro::Direction{apparent.ra_hours, apparent.dec_degrees};
    }
    if (sky.has_site) {
      const sky::Horizontal place = sky::horizontal_place(sky, object);
      table::SkyValues values;
      values.jd = jd;
      values.altitude_deg = place.altitude_deg;
      values.azimuth_deg = place.azimuth_deg;
      values.hour_angle_hours = place.hour_angle_hours;
      values.airmass = sky::airmass_kasten_young(place.altitude_deg);
      values.sun_altitude_deg = sky::horizontal_place(sky, sky.sun_from_observer).altitude_deg;
      values.moon_altitude_deg = sky::horizontal_place(sky, sky.moon_from_observer).altitude_deg;
      values.moon_distance_deg = sky::separation_deg(object, sky.moon_from_observer);
      values.moon_illuminated = sky::moon_illuminated_fraction(sky);
      sky_at_site = values;
    }
  }
  checked::clear_float_flags();
  const astro::GeocentricPlace place{direction.ra_hours, direction.dec_degrees, seen.delta, seen.r};
  const table::EphemerisRow row =
      observables_from_place(place, seen.sun, date, elements.abs_magnitude, elements.slope);
  checked::check_float_flags(ends::place::kRowFlags);
  return row;
}

sky::Horizontal object_horizontal(double jd_ut, const astro::OrbitGeometry& orbit,
                                  const RowModel& model, ends::Interrupt* interrupt) {
  const double jd_et = time::ut_to_tt(jd_ut);
  checked::clear_float_flags();
  const astro::ObservedPlace seen = seen_from_observer(jd_ut, jd_et, orbit, model, interrupt);
  checked::check_float_flags(ends::place::kRowFlags);
  const sky::SkyAt sky = sky_of(jd_ut, jd_et, model);
  return sky::horizontal_place(sky,
                               sky::icrs_from_j2000(astro::rotate(*model.sky_axes, seen.object)));
}

}  // namespace mpeph::driver
