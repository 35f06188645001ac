// Conversions between calendar dates and Julian Dates: the Gregorian calendar
// from 1582 October 15 on, the Julian calendar before.
#pragma once

#include <cstdint>

namespace mpeph::time {

struct CalendarDate {
  std::int32_t year = 0;   // astronomical numbering (year 0 is 1 B.C.)
  std::int32_t month = 0;  // 1 to 12
  double day = 0.0;        // day of the month with its fraction; 1.0 is the first day at 0 h
};

// Julian Date of a calendar date.
//   year, month: the calendar year and month (the callers check 1 <= month <= 12)
//   day:         day with fraction; a day past the month's end runs on into the next month
// Returns the Julian Date (days).  No failure outcome.
double calendar_to_jd(std::int32_t year, std::int32_t month, double day);

// Calendar date of a Julian Date.  The whole day number and the fraction are
// split through a division by 10000, so the day of a date at 0 h can come out
// as the previous day plus 0.99999...; only day number plus fraction is exact
// to about 5e-10 day.  No failure outcome.
CalendarDate jd_to_calendar(double jd);

}  // namespace mpeph::time
