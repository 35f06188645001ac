#include "time/calendar.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <limits>

namespace mpeph::time {
namespace {

// calendar_to_jd: the day count of the Gregorian formula for 1901-2099 of
// Van Flandern and Pulkkinen (1979, ApJS 41, 391),
//   JD = 367 y - INT(7 (y + INT((m + 9) / 12)) / 4) + INT(275 m / 9) + d
//        + 1721013.5 - 0.5 sign(100 y + m - 190002.5) + 0.5,
// with 7/4 written as 1.75, widened by whole 400-year cycles and by one-day
// corrections at the century years that are not leap years.
constexpr std::int32_t kFirstReducedYear = 2201;  // years from here on are moved back by cycles
constexpr std::int32_t kYearsPerCycle = 400;
constexpr double kDaysPerCycle = 146097.0;        // days in 400 Gregorian years
constexpr double kJd2100March1 = 2488129.5;       // 2100 is not a leap year
constexpr double kJd2200March1 = 2524653.5;       // 2200 is not a leap year
constexpr double kJd1800March1 = 2378554.5;       // 1800 is not a leap year
constexpr double kJd1700March1 = 2342030.5;       // 1700 is not a leap year
constexpr double kJdGregorianReform = 2299160.5;  // 1582 October 15.0

// jd_to_calendar: the inversion of Meeus, Astronomical Algorithms (1991),
// chapter 7, with the Gregorian correction from JD 2299161 (1582 October 15)
// on; its 122.1 is held in single precision.
constexpr double kSplitUnit = 10000.0;  // whole days and fraction are split through this division
constexpr double kFirstGregorianDay = 2299161.0;
constexpr double kYearOffset = static_cast<double>(122.1f);

// The one-day corrections applied to the running day count after the cycles
// are added back: the century years 1800 and 1700 and the calendar reform.
double apply_old_century_corrections(double jd) {
  if (jd <= kJd1800March1) jd = jd + 1.0;
  if (jd <= kJd1700March1) jd = jd + 1.0;
  if (jd < kJdGregorianReform) jd = jd + kReformDays;
  return jd;
}

// A whole-numbered double as a 32-bit integer.  A value outside the 32-bit
// range (or not a number) is converted as the processor converts it: the
// invalid-operation flag is raised, which the calling numeric step reports,
// and the result is the integer indefinite INT32_MIN.
std::int32_t whole_to_int32(double x) {
  constexpr double kBelowInt32 =
      static_cast<double>(std::numeric_limits<std::int32_t>::min()) - 1.0;
  constexpr double kAboveInt32 =
      static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
  if (x > kBelowInt32 && x < kAboveInt32) return static_cast<std::int32_t>(x);
  std::feraiseexcept(FE_INVALID);
  return std::numeric_limits<std::int32_t>::min();
}

}  // namespace

double calendar_to_jd(std::int32_t year, std::int32_t month, double day) {
  // Years from 2201 on are moved back by whole 400-year cycles (the loop
  // "while Y >= 2201: Y -= 400" in closed form, free of overflow).
  std::int32_t reduced = year;
  std::int32_t cycles = 0;
  if (reduced >= kFirstReducedYear) {
    cycles = (reduced - kFirstReducedYear) / kYearsPerCycle + 1;
    reduced = reduced - cycles * kYearsPerCycle;
  }
  const double y = static_cast<double>(reduced);
  const double m = static_cast<double>(month);
  const double t = std::trunc((m + 9.0) / 12.0);
  const double u = std::trunc((y + t) * 1.75);
  const double v = std::trunc(m * 275.0 / 9.0);
  double jd = y * 367.0 + day - u + v + 1721013.5;
  // Before March 1900 the formula counts one day short.
  const double key = 100.0 * y + m - 190002.5;
  const double sigma = key < 0.0 ? -1.0 : 1.0;
  jd = jd - (0.5 * sigma - 0.5);
  if (jd >= kJd2100March1) jd = jd - 1.0;
  if (jd >= kJd2200March1) jd = jd - 1.0;
  jd = jd + static_cast<double>(cycles) * kDaysPerCycle;
  return apply_old_century_corrections(jd);
}

CalendarDate jd_to_calendar(double jd) {
  // Whole day number Z and fraction F, split through a division by 10000.
  const double z = jd + 0.5;
  const double q = z / kSplitUnit;
  const double h = std::trunc(q);
  const double g = (q - h) * kSplitUnit;
  const double l = std::trunc(g);
  const double fraction = g - l;
  const double whole = h * kSplitUnit + l;

  double a = 0.0;
  if (whole < kFirstGregorianDay) {
    a = whole;
  } else {
    const double alpha = std::trunc((whole - 1867216.25) / 36524.25);
    a = whole + 1.0 + alpha - std::trunc(alpha / 4.0);
  }
  const double b = a + 1524.0;
  const double c = std::trunc((b - kYearOffset) / 365.25);
  const double d = std::trunc(365.25 * c);
  const double e = std::trunc((b - d) / 30.6001);
  const double day = (b - d) - std::trunc(30.6001 * e) + fraction;
  const double month = e < 13.5 ? e - 1.0 : e - 13.0;
  const double year = month > 2.5 ? c - 4716.0 : c - 4715.0;

  CalendarDate date;
  date.year = whole_to_int32(year);
  date.month = whole_to_int32(month);
  date.day = day;
  return date;
}

namespace {
constexpr std::int32_t kFirstGregorianLeapRuleYear = 1583;
}  // namespace

bool is_leap_year(std::int32_t year) {
  if (year % 4 != 0) return false;
  if (year < kFirstGregorianLeapRuleYear) return true;
  return year % 100 != 0 || year % 400 == 0;
}

std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
  constexpr std::array<std::int32_t, kMonthsPerYear> kDays = {31, 28, 31, 30, 31, 30,
                                                              31, 31, 30, 31, 30, 31};
  if (month < 1 || month > kMonthsPerYear) return kDays[0];
  if (month == 2 && is_leap_year(year)) return 29;
  return kDays[static_cast<std::size_t>(month - 1)];
}

bool dropped_at_reform(std::int32_t year, std::int32_t month, double day) {
  return year == kReformYear && month == kReformMonth && day >= kFirstDroppedDay &&
         day < kFirstDroppedDay + kReformDays;
}

}  // namespace mpeph::time
