#include "table/print_preparation.h"

#include <cmath>
#include <cstdint>

#include "checked/checked_math.h"
#include "ends/places.h"
#include "table/row_format.h"
#include "time/calendar.h"

namespace mpeph::table {
namespace {

inline constexpr double kMinutesPerUnit = 60.0;

// Near the pole right ascension is shown less finely: whole minutes from
// 85 degrees, tenths from 70.  The added half of the last shown digit turns
// the editor's rounding to two decimals into a rounding to the shown digit.
inline constexpr double kWholeMinutesFrom = 85.0;
inline constexpr double kTenthsFrom = 70.0;
inline constexpr double kWholeMinuteHalf = 0.5;
inline constexpr double kTenthHalf = static_cast<double>(0.05f);  // held in single precision

inline constexpr std::int32_t kHoursPerDay = 24;

struct RightAscension {
  std::int32_t hours = 0;
  double minutes = 0.0;
  RaPrecision precision = RaPrecision::hundredths;
};

struct Declination {
  double degrees = 0.0;  // unsigned, after the carry of the minutes
  double minutes = 0.0;  // unsigned
};

// Minutes of arc that would print as 60.0 go into the degrees.
Declination carried_declination(const SexagesimalParts& dec) {
  Declination d{std::fabs(dec.whole), std::fabs(dec.remainder)};
  if (d.minutes > kArcMinutesCarry) {
    d.degrees = d.degrees + 1.0;
    d.minutes = 0.0;
  }
  return d;
}

// Hours and minutes of time with their carries and the precision that the
// (carried) whole degrees of declination call for.
RightAscension carried_right_ascension(const SexagesimalParts& ra, double abs_dec_degrees) {
  RightAscension a{checked::checked_trunc_int32(ra.whole, ends::place::kWholeHours), ra.remainder,
                   RaPrecision::hundredths};
  if (a.minutes > kTimeMinutesCarry) {
    a.hours = a.hours + 1;
    a.minutes = 0.0;
  }
  if (abs_dec_degrees >= kWholeMinutesFrom) {
    a.precision = RaPrecision::whole_minutes;
    a.minutes = a.minutes + kWholeMinuteHalf;
  } else if (abs_dec_degrees >= kTenthsFrom) {
    a.precision = RaPrecision::tenths;
    a.minutes = a.minutes + kTenthHalf;
  }
  if (a.precision != RaPrecision::hundredths && a.minutes > kTimeMinutesCarry) {
    a.hours = a.hours + 1;
    a.minutes = 0.0;
  }
  if (a.hours == kHoursPerDay) a.hours = 0;
  return a;
}

}  // namespace

SexagesimalParts sexagesimal_split(double x) {
  SexagesimalParts parts;
  parts.whole =
      static_cast<double>(checked::checked_trunc_int32(x, ends::place::kSexagesimalSplit));
  parts.remainder = (x - parts.whole) * kMinutesPerUnit;
  return parts;
}

void set_place_fields(double ra_hours, double dec_degrees, EphemerisRow& row) {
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

// The limits: day_past_month_end, from the row's day field.
void move_past_month_end(EphemerisRow& row) {
  constexpr double kLongestMonth = 31.0;
  if (row.day > day_past_month_end(kLongestMonth)) {
    row.month = row.month + 1;
    row.day = row.day - kLongestMonth;
    if (row.month > time::kMonthsPerYear) {
      row.year = row.year + 1;
      row.month = 1;
    }
    return;
  }
  const auto days = static_cast<double>(time::days_in_month(row.year, row.month));
  if (days < kLongestMonth && row.day > day_past_month_end(days)) {
    row.month = row.month + 1;
    row.day = row.day - days;
  }
}

}  // namespace mpeph::table
