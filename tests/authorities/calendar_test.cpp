// The calendar: mpeph's calendar_to_jd and jd_to_calendar against ERFA's
// Gregorian calendar, day by day, and the Julian calendar before the reform
// counted back day by day from the reform.
//   Authority: ERFA 2.0.0 eraCal2jd, eraJd2cal (proleptic Gregorian calendar).
//   Span: every day of 1583-4000 (Gregorian) at 0h and at a fraction of a
//   day; every day of the Julian calendar from year 0 to 1582 October 4.
//   Tolerance: exact Julian Dates for calendar_to_jd; jd_to_calendar splits
//   the day number and its fraction inexactly (through a division by
//   10000, good to 5e-10 day), so its date read back must give the Julian
//   Date to 1e-9 day, and at a fraction of a day away from 0h its year,
//   month and whole day must be ERFA's.
#include "time/calendar.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace mpeph::authorities {
namespace {

double erfa_jd(int year, int month, int day) {
  double djm0 = 0.0;
  double djm = 0.0;
  const int status = eraCal2jd(year, month, day, &djm0, &djm);
  EXPECT_EQ(status, 0) << year << " " << month << " " << day;
  return djm0 + djm;
}

// The Julian Date that a calendar date given with a fractional day stands
// for, read through ERFA's Gregorian calendar (the day may be a month's last
// day plus 0.99999...).
double erfa_jd_of(const time::CalendarDate& date) {
  const double whole = std::floor(date.day);
  double djm0 = 0.0;
  double djm = 0.0;
  eraCal2jd(date.year, date.month, static_cast<int>(whole), &djm0, &djm);
  return djm0 + djm + (date.day - whole);
}

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int julian_calendar_month_length(int year, int month) {
  return month == 2 && year % 4 == 0 ? 29 : kDaysInMonth[month - 1];
}

TEST(AuthorityCalendar, EveryGregorianDayOf1583To4000AgreesWithEraCal2jd) {
  long days = 0;
  long mismatched = 0;
  int y = 1583;
  int m = 1;
  int d = 1;
  double expected = erfa_jd(y, m, d);
  while (y <= 4000) {
    const double jd = time::calendar_to_jd(y, m, static_cast<double>(d));
    if (jd != expected && ++mismatched <= 10) {
      ADD_FAILURE() << y << "-" << m << "-" << d << ": " << jd << " against " << expected;
    }
    // And with a fraction of the day, carried through unchanged.
    EXPECT_EQ(time::calendar_to_jd(y, m, d + 0.75), expected + 0.75) << y << "-" << m << "-" << d;
    ++days;
    // The next day by ERFA's own calendar: eraJd2cal of the next Julian Date.
    expected += 1.0;
    double fd = 0.0;
    ASSERT_EQ(eraJd2cal(expected, 0.0, &y, &m, &d, &fd), 0);
  }
  EXPECT_EQ(mismatched, 0);
  std::printf("  calendar_to_jd: %ld Gregorian days of 1583-4000, %ld differ from eraCal2jd\n",
              days, mismatched);
}

TEST(AuthorityCalendar, EveryGregorianDayOf1583To4000AgreesWithEraJd2cal) {
  long days = 0;
  long exact_at_0h = 0;
  double worst = 0.0;
  for (double jd = erfa_jd(1583, 1, 1); jd <= erfa_jd(4000, 12, 31); jd += 1.0) {
    ++days;
    // At 0h: the date read back gives the Julian Date.
    const time::CalendarDate at_0h = time::jd_to_calendar(jd);
    const double back = erfa_jd_of(at_0h);
    worst = std::fmax(worst, std::fabs(back - jd));
    EXPECT_NEAR(back, jd, 1e-9) << jd;
    int y = 0;
    int m = 0;
    int d = 0;
    double fd = 0.0;
    ASSERT_EQ(eraJd2cal(jd, 0.0, &y, &m, &d, &fd), 0);
    if (at_0h.year == y && at_0h.month == m && std::floor(at_0h.day) == d) ++exact_at_0h;
    // At 0.3 day past 0h the fields are ERFA's.
    const time::CalendarDate later = time::jd_to_calendar(jd + 0.3);
    ASSERT_EQ(eraJd2cal(jd + 0.3, 0.0, &y, &m, &d, &fd), 0);
    EXPECT_EQ(later.year, y) << jd;
    EXPECT_EQ(later.month, m) << jd;
    EXPECT_NEAR(later.day, d + fd, 1e-9) << jd;
  }
  std::printf(
      "  jd_to_calendar: %ld days, read back within %.2g day; %ld of them at 0h show "
      "ERFA's day, the others the day before plus 0.99999...\n",
      days, worst, exact_at_0h);
}

TEST(AuthorityCalendar, JulianCalendarBeforeTheReformCountedBackFromIt) {
  // The reform: 1582 October 15 (Gregorian, by ERFA) follows October 4
  // (Julian).
  EXPECT_EQ(time::calendar_to_jd(1582, 10, 15.0), erfa_jd(1582, 10, 15));
  int y = 1582;
  int m = 10;
  int d = 4;
  double expected = erfa_jd(1582, 10, 15) - 1.0;
  long days = 0;
  while (y >= 0) {
    EXPECT_EQ(time::calendar_to_jd(y, m, static_cast<double>(d)), expected)
        << y << "-" << m << "-" << d;
    const time::CalendarDate back = time::jd_to_calendar(expected + 0.3);
    EXPECT_EQ(back.year, y) << expected;
    EXPECT_EQ(back.month, m) << expected;
    EXPECT_NEAR(back.day, d + 0.3, 1e-9) << expected;
    ++days;
    if (y == 0 && m == 1 && d == 1) break;
    expected -= 1.0;
    if (--d == 0) {
      if (--m == 0) {
        m = 12;
        --y;
      }
      d = julian_calendar_month_length(y, m);
    }
  }
  // The count lands on the published Julian Date of year 0 January 1.0
  // (1 B.C.), 366 days before A.D. 1 January 1.0 = 1721423.5.
  EXPECT_EQ(expected, 1721057.5);
  std::printf("  Julian calendar: %ld days from 1582 October 4 back to year 0 agree\n", days);
}

}  // namespace
}  // namespace mpeph::authorities
