// Tests of the calendar conversions.  Expected values are Julian Dates as the
// Astronomical Almanac tabulates them and as J. Meeus, Astronomical
// Algorithms (1991), chapter 7, gives them, the day count's own values where
// it deliberately differs (years below 0), the day values of the double
// arithmetic of the conversion, or come from an independent integer day count
// (the Fliegel-Van Flandern formulas).
#include "time/calendar.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace mpeph::time {
namespace {

// --- An independent day count ------------------------------------------------

// Julian Day Number (the day beginning at noon) of a date, by the integer
// formulas of Fliegel and Van Flandern; valid for years from -4800 on.
std::int64_t gregorian_day_number(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t a = (14 - m) / 12;
  const std::int64_t yy = y + 4800 - a;
  const std::int64_t mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

std::int64_t julian_day_number(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t a = (14 - m) / 12;
  const std::int64_t yy = y + 4800 - a;
  const std::int64_t mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
}

bool before_reform(std::int64_t y, std::int64_t m, std::int64_t d) {
  if (y != 1582) return y < 1582;
  if (m != 10) return m < 10;
  return d < 15;
}

// The Julian Date at 0 h of a date of the calendar in force (Julian calendar
// up to 1582 October 14, Gregorian from October 15).
double reference_jd(std::int64_t y, std::int64_t m, std::int64_t d) {
  const std::int64_t n =
      before_reform(y, m, d) ? julian_day_number(y, m, d) : gregorian_day_number(y, m, d);
  return static_cast<double>(n) - 0.5;
}

int month_length(std::int64_t y, int m, bool julian_rule) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = julian_rule ? y % 4 == 0 : (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0));
  return m == 2 && leap ? 29 : kDays[m - 1];
}

std::string sixteen_digits(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.16g", x);
  return text;
}

// --- calendar_to_jd ------------------------------------------------------------

struct DateCase {
  std::int32_t year;
  std::int32_t month;
  double day;
  double jd;
};

// Julian Dates of the almanacs (the reform of 1582, -4712 January 1.5 = 0,
// year 0 January 1.0 = 1721057.5, the century years), the day count's own
// values for years below 0 (-1 January 1.0 and -4 March 1.0 one day early,
// where its leap-day count truncates toward zero; see calendar.h), and days
// past the month's end.
constexpr DateCase kDates[] = {
    {1989, 10, 1.0, 2447800.5},  {1990, 3, 10.0, 2447960.5}, {2000, 1, 1.5, 2451545.0},
    {1582, 10, 15.0, 2299160.5}, {1582, 10, 4.0, 2299159.5}, {1582, 10, 5.0, 2299160.5},
    {1582, 10, 14.0, 2299169.5}, {-4712, 1, 1.5, 0.0},       {0, 1, 1.0, 1721057.5},
    {-1, 1, 1.0, 1720691.5},     {-4, 3, 1.0, 1719655.5},    {-1, 3, 1.0, 1720751.5},
    {2100, 2, 28.0, 2488127.5},  {2100, 3, 1.0, 2488128.5},  {2200, 3, 1.0, 2524652.5},
    {2201, 1, 1.0, 2524958.5},   {2500, 1, 1.0, 2634166.5},  {1990, 2, 31.0, 2447953.5},
    {1990, 3, 3.0, 2447953.5},   {1900, 2, 29.0, 2415079.5}, {1900, 3, 1.0, 2415079.5},
    {1800, 2, 29.5, 2378555.0},  {1800, 2, 28.5, 2378555.0}, {1800, 3, 1.0, 2378555.5},
    {1990, 3, 15.5, 2447966.0},
};

TEST(CalendarToJd, DatesIncludingCorrectionsAndReform) {
  for (const DateCase& c : kDates) {
    EXPECT_EQ(calendar_to_jd(c.year, c.month, c.day), c.jd)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// Every day of years 0 to 3000, in each month, against the integer day count:
// catches a wrong century correction, a wrong leap rule or a wrong reform day.
TEST(CalendarToJd, EveryDayOfYears0To3000MatchesIndependentDayCount) {
  int mismatches = 0;
  for (std::int32_t y = 0; y <= 3000; ++y) {
    for (std::int32_t m = 1; m <= 12; ++m) {
      const int days = month_length(y, m, y < 1582 || (y == 1582 && m < 10));
      for (int d = 1; d <= days; ++d) {
        if (y == 1582 && m == 10 && d > 4 && d < 15) continue;  // days neither calendar has
        const double expected = reference_jd(y, m, d);
        const double got = calendar_to_jd(y, m, static_cast<double>(d));
        if (got != expected && ++mismatches <= 5) {
          ADD_FAILURE() << y << "-" << m << "-" << d << ": " << sixteen_digits(got) << " expected "
                        << sixteen_digits(expected);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The 400-year cycles of far years: a fault in the reduction of the year
// (a count of cycles off by one, an overflow of the year) shows here.
TEST(CalendarToJd, FarYearsFollowTheGregorianCycle) {
  constexpr std::int32_t kYears[] = {2600,  2601,   2999,    3000,      4000,
                                     10000, 123456, 1000000, 987654321, 2147483647};
  for (std::int32_t y : kYears) {
    for (std::int32_t m : {1, 2, 3, 12}) {
      EXPECT_EQ(calendar_to_jd(y, m, 1.0), reference_jd(y, m, 1)) << y << "-" << m;
      EXPECT_EQ(calendar_to_jd(y, m, 28.0), reference_jd(y, m, 28)) << y << "-" << m;
    }
    EXPECT_EQ(calendar_to_jd(y, 12, 31.0), reference_jd(y, 12, 31)) << y;
  }
}

TEST(CalendarToJd, DayFractionIsCarriedUnchanged) {
  for (std::int32_t y : {1, 1582, 1700, 1899, 1900, 2100, 2200, 2401}) {
    for (double f : {0.25, 0.5, 0.75}) {
      EXPECT_EQ(calendar_to_jd(y, 7, 10.0 + f), reference_jd(y, 7, 10) + f) << y << " " << f;
    }
  }
}

// --- jd_to_calendar ------------------------------------------------------------

struct SplitCase {
  double jd;
  std::int32_t year;
  std::int32_t month;
  const char* day;  // the day as printed with 16 significant digits
};

// The day values of the inexact split through the division by 10000.
constexpr SplitCase kSplits[] = {
    {2447800.5, 1989, 10, "1.000000000044565"}, {2447810.5, 1989, 10, "11.00000000009277"},
    {2447830.5, 1989, 10, "30.99999999990359"}, {2447840.5, 1989, 11, "9.999999999950887"},
    {2447960.5, 1990, 3, "9.999999999956344"},  {2447801.0, 1989, 10, "1.499999999919055"},
    {2451545.0, 2000, 1, "1.500000000004093"},  {2446125.5, 1985, 2, "28.99999999986267"},
    {2446066.5, 1984, 12, "31.99999999989359"}, {2299160.5, 1582, 10, "15.00000000000182"},
    {2299159.5, 1582, 10, "3.999999999967258"}, {0.0, -4712, 1, "1.5"},
};

TEST(JdToCalendar, DaysOfTheDoubleArithmeticToSixteenDigits) {
  for (const SplitCase& c : kSplits) {
    const CalendarDate date = jd_to_calendar(c.jd);
    EXPECT_EQ(date.year, c.year) << sixteen_digits(c.jd);
    EXPECT_EQ(date.month, c.month) << sixteen_digits(c.jd);
    EXPECT_EQ(sixteen_digits(date.day), c.day) << sixteen_digits(c.jd);
  }
}

// At noon the fraction is far from the split's rounding, so every day from
// -4712 to 3000 must give the date of the independent day count with day + 0.5.
// Catches a wrong month or year assignment that a round trip would hide (a day
// shown as February 30 runs on to the right Julian Date).
TEST(JdToCalendar, EveryNoonFrom4712BcTo3000GivesTheCalendarDate) {
  int mismatches = 0;
  for (std::int32_t y = -4712; y <= 3000; ++y) {
    for (std::int32_t m = 1; m <= 12; ++m) {
      const int days = month_length(y < 0 ? -y : y, m, y < 1582 || (y == 1582 && m < 10));
      for (int d = 1; d <= days; ++d) {
        if (y == 1582 && m == 10 && d > 4 && d < 15) continue;
        const double noon = reference_jd(y, m, d) + 0.5;
        const CalendarDate date = jd_to_calendar(noon);
        const bool same =
            date.year == y && date.month == m && std::fabs(date.day - (d + 0.5)) < 1e-9;
        if (!same && ++mismatches <= 5) {
          ADD_FAILURE() << sixteen_digits(noon) << ": " << date.year << "-" << date.month << "-"
                        << sixteen_digits(date.day) << " expected " << y << "-" << m << "-" << d
                        << ".5";
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// calendar -> jd -> calendar -> jd returns to the first Julian Date within
// 1e-9 day, also where the split gives the previous day plus 0.99999...
// (the first of each month at 0 h is included).
TEST(CalendarRoundTrip, ReturnsToTheJulianDateWithin1e9Day) {
  constexpr double kTolerance = 1e-9;
  constexpr double kFractions[] = {0.0, 0.1, 0.25, 0.5, 0.999};
  int failures = 0;
  for (std::int32_t y = 0; y <= 4000; y += 1) {
    for (std::int32_t m = 1; m <= 12; ++m) {
      for (double d : {1.0, 2.0, 15.0, 28.0}) {
        for (double f : kFractions) {
          const double jd = calendar_to_jd(y, m, d + f);
          const CalendarDate date = jd_to_calendar(jd);
          const double back = calendar_to_jd(date.year, date.month, date.day);
          if (!(std::fabs(back - jd) <= kTolerance) && ++failures <= 5) {
            ADD_FAILURE() << y << "-" << m << "-" << d + f << ": " << sixteen_digits(jd)
                          << " came back as " << sixteen_digits(back);
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// A Julian Date whose year does not fit 32 bits must not be converted silently
// (nor with undefined behaviour): the invalid-operation flag is raised for the
// numeric step to report.
TEST(JdToCalendar, YearBeyond32BitsRaisesInvalidOperation) {
  for (double jd : {1e13, -1e13, std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::quiet_NaN()}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const CalendarDate date = jd_to_calendar(jd);
    EXPECT_TRUE(std::fetestexcept(FE_INVALID)) << jd;
    EXPECT_EQ(date.year, std::numeric_limits<std::int32_t>::min()) << jd;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  jd_to_calendar(2447800.5);
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}

// Month lengths of the calendar: thirty days hath September, April, June and
// November; February 29 days in 2000 and 1600 (Gregorian, divisible by 400),
// 28 in 1900 (a Gregorian century year), 29 in 1500 (Julian, every fourth year).
TEST(DaysInMonth, FollowTheCalendarOfTheYear) {
  struct Case {
    std::int32_t year;
    std::int32_t month;
    std::int32_t days;
  };
  for (const Case& c : {Case{1989, 1, 31}, Case{1989, 2, 28}, Case{1989, 4, 30}, Case{1989, 6, 30},
                        Case{1989, 9, 30}, Case{1989, 11, 30}, Case{1989, 12, 31},
                        Case{1988, 2, 29}, Case{2000, 2, 29}, Case{1600, 2, 29}, Case{1900, 2, 28},
                        Case{1500, 2, 29}, Case{1989, 0, 31}, Case{1989, 13, 31}}) {
    EXPECT_EQ(days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

}  // namespace
}  // namespace mpeph::time
