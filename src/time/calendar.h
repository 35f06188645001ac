// Calendar dates and Julian Dates.
//
// Computes: the Julian Date of a calendar date and back, the leap years and
// the lengths of the months.  Time scale: whatever the caller's dates are in
// (the program's are ephemeris time); days and fractions of a day.
// Calendars: Gregorian from 1582 October 15 on, Julian before, astronomical
// year numbering (year 0 is 1 B.C.).
//
// Literature: calendar_to_jd is the day-count formula of Van Flandern and
// Pulkkinen (1979, ApJS 41, 391), valid as published for 1901-2099, carried
// to all years by whole 400-year cycles and one-day corrections at the
// century years; jd_to_calendar is the inversion of Meeus, Astronomical
// Algorithms (1991), chapter 7.
//
// Deliberate differences: is_leap_year is the one leap-year rule of the
// program.  The move of a printed day past its month's end (the table's date
// column) uses it too, so 1900 March 1.0 prints as 1900 03 01: a plain
// "every fourth year" test there would count 1700, 1800, 1900 and 2100 as
// leap years and print 1900 02 29.
#pragma once

#include <cstdint>

namespace mpeph::time {

inline constexpr std::int32_t kMonthsPerYear = 12;

// The Gregorian reform: 1582 October 4 (Julian) was followed by October 15
// (Gregorian); the ten days between were left out.
inline constexpr std::int32_t kReformYear = 1582;
inline constexpr std::int32_t kReformMonth = 10;
inline constexpr double kFirstDroppedDay = 5.0;
inline constexpr double kReformDays = 10.0;  // days dropped at the reform
// The day of the month a date is given with (an element line's epoch, the
// dates asked for): from the first (inclusive) to below the 32nd, whatever
// the month.
inline constexpr double kFirstDay = 1.0;
inline constexpr double kDayLimit = 32.0;

struct CalendarDate {
  std::int32_t year = 0;   // astronomical numbering (year 0 is 1 B.C.)
  std::int32_t month = 0;  // 1 to 12
  double day = 0.0;        // day of the month with its fraction; 1.0 is the first day at 0 h
};

// Julian Date of a calendar date.
//   year:  calendar year, astronomical numbering (year 0 is 1 B.C.)
//   month: 1 to 12 (the callers check the range)
//   day:   day of the month with fraction, 1.0 = the first day at 0 h; a day
//          past the month's end runs on into the next month
// Returns the Julian Date (days): Gregorian from 1582 October 15.0, Julian
// before; the days October 5 to 14 of 1582 are counted on in the Julian
// calendar.  Years below 0 come out one day early whenever the leap-day count
// truncates toward zero (year + [month >= 3] not a multiple of 4).
// No failure outcome; uses only plain arithmetic and truncation.
double calendar_to_jd(std::int32_t year, std::int32_t month, double day);

// Calendar date of a Julian Date.
//   jd: Julian Date (days)
// Returns year, month and day with fraction.  The whole day number and the
// fraction are split through a division by 10000, so the day of a date at 0 h
// can come out as the previous day plus 0.99999... (at the first of a month:
// the last day of the previous month, with its month and year); day number
// plus fraction is exact to about 5e-10 day.
// Fails only for a Julian Date whose year lies outside the 32-bit range (or
// that is not a number): the invalid-operation flag is raised for the calling
// numeric step to report, and year (or month) is INT32_MIN.
CalendarDate jd_to_calendar(double jd);

// Whether a date is one of 1582 October 5 to 14, the days the reform left
// out.  calendar_to_jd counts them on in the Julian calendar, so they are the
// Gregorian dates kReformDays later.
bool dropped_at_reform(std::int32_t year, std::int32_t month, double day);

// Whether February of `year` has 29 days: the Gregorian rule (every fourth
// year, century years only when divisible by 400) from 1583 on, the Julian
// rule (every fourth year) before.
bool is_leap_year(std::int32_t year);

// The days of `month` (1 to 12) of `year`, February by is_leap_year; 31 for a
// month outside 1 to 12.
std::int32_t days_in_month(std::int32_t year, std::int32_t month);

}  // namespace mpeph::time
