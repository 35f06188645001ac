#include "time/calendar.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace mpeph::time {
namespace {

// calendar_to_jd: the day count is that of a twentieth-century Gregorian
// formula, widened by whole 400-year cycles and by one-day corrections at the
// century years that are not leap years.
constexpr std::int32_t kFirstReducedYear = 2201;  // years from here on are moved back by cycles
constexpr std::int32_t kYearsPerCycle = 400;
constexpr double kDaysPerCycle = 146097.0;  // days in 400 Gregorian years
constexpr double kMonthShift = 9.0;         // March to December give t = 1
constexpr double kMonthsPerYear = 12.0;
constexpr double kLeapFactor = 1.75;        // 7/4: the leap days of y + t years
constexpr double kMonthDaysFactor = 275.0;  // 275/9: days before the month
constexpr double kMonthDaysDivisor = 9.0;
constexpr double kDaysPerYearTerm = 367.0;
constexpr double kDayCountOrigin = 1721013.5;
constexpr double kCenturyMonthFactor = 100.0;  // 100 y + m
constexpr double kMarch1900Key = 190002.5;     // 100 y + m of the first date after February 1900
constexpr double kHalf = 0.5;
constexpr double kJd2100March1 = 2488129.5;       // 2100 is not a leap year
constexpr double kJd2200March1 = 2524653.5;       // 2200 is not a leap year
constexpr double kJd1800March1 = 2378554.5;       // 1800 is not a leap year
constexpr double kJd1700March1 = 2342030.5;       // 1700 is not a leap year
constexpr double kJdGregorianReform = 2299160.5;  // 1582 October 15.0
constexpr double kReformDays = 10.0;              // days dropped at the reform

// jd_to_calendar: the classic day-count inversion.
constexpr double kNoonShift = 0.5;
constexpr double kSplitUnit = 10000.0;  // whole days and fraction are split through this division
constexpr double kFirstGregorianDay = 2299161.0;
constexpr double kAlphaOrigin = 1867216.25;
constexpr double kDaysPerCentury = 36524.25;
constexpr double kCenturiesPerLeapCentury = 4.0;
constexpr double kDayShift = 1524.0;
constexpr double kYearOffset = static_cast<double>(122.1f);  // held in single precision
constexpr double kDaysPerJulianYear = 365.25;
constexpr double kDaysPerMonthUnit = 30.6001;
constexpr double kMonthSplit = 13.5;
constexpr double kMonthOffsetEarly = 1.0;
constexpr double kMonthOffsetLate = 13.0;
constexpr double kFebruaryLimit = 2.5;
constexpr double kYearOffsetMarchOn = 4716.0;
constexpr double kYearOffsetJanFeb = 4715.0;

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
  constexpr double kBelowInt32 = -2147483649.0;
  constexpr double kAboveInt32 = 2147483648.0;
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
  const double t = std::trunc((m + kMonthShift) / kMonthsPerYear);
  const double u = std::trunc((y + t) * kLeapFactor);
  const double v = std::trunc(m * kMonthDaysFactor / kMonthDaysDivisor);
  double jd = y * kDaysPerYearTerm + day - u + v + kDayCountOrigin;
  // Before March 1900 the formula counts one day short.
  const double key = kCenturyMonthFactor * y + m - kMarch1900Key;
  const double sigma = key < 0.0 ? -1.0 : 1.0;
  jd = jd - (kHalf * sigma - kHalf);
  if (jd >= kJd2100March1) jd = jd - 1.0;
  if (jd >= kJd2200March1) jd = jd - 1.0;
  jd = jd + static_cast<double>(cycles) * kDaysPerCycle;
  return apply_old_century_corrections(jd);
}

CalendarDate jd_to_calendar(double jd) {
  // Whole day number Z and fraction F, split through a division by 10000.
  const double z = jd + kNoonShift;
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
    const double alpha = std::trunc((whole - kAlphaOrigin) / kDaysPerCentury);
    a = whole + 1.0 + alpha - std::trunc(alpha / kCenturiesPerLeapCentury);
  }
  const double b = a + kDayShift;
  const double c = std::trunc((b - kYearOffset) / kDaysPerJulianYear);
  const double d = std::trunc(kDaysPerJulianYear * c);
  const double e = std::trunc((b - d) / kDaysPerMonthUnit);
  const double day = (b - d) - std::trunc(kDaysPerMonthUnit * e) + fraction;
  const double month = e < kMonthSplit ? e - kMonthOffsetEarly : e - kMonthOffsetLate;
  const double year = month > kFebruaryLimit ? c - kYearOffsetMarchOn : c - kYearOffsetJanFeb;

  CalendarDate date;
  date.year = whole_to_int32(year);
  date.month = whole_to_int32(month);
  date.day = day;
  return date;
}

namespace {
constexpr std::int32_t kFirstGregorianLeapRuleYear = 1583;
constexpr std::int32_t kLeapCycle = 4;
constexpr std::int32_t kCentury = 100;
constexpr std::int32_t kGregorianCycle = 400;
}  // namespace

bool is_leap_year(std::int32_t year) {
  if (year % kLeapCycle != 0) return false;
  if (year < kFirstGregorianLeapRuleYear) return true;
  return year % kCentury != 0 || year % kGregorianCycle == 0;
}

}  // namespace mpeph::time
