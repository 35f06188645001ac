// The formats of a table row, and the limits that follow from them for the
// values prepared for printing: the F editor rounds half up on the printed
// digits, so a value within half a unit of the last decimal below the next
// whole unit would print as that unit (minutes as 60.00, a day as the day
// after its month's end).  The observables carry such values into the next
// unit beforehand; their limits are derived here from the very fields that
// print them, so a changed field changes its limit with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/format.h"

namespace mpeph::table {

// The 79-column work record of a row: year, month, day; whole hours and
// minutes of time of right ascension; whole degrees and minutes of arc of
// declination; delta, r, elongation, phase angle, V.  (The precision of
// right ascension goes from the row to the rework of the cells as it is.)
inline constexpr fields::FormatLiteral kRowEditFormat{
    "(I4,I3,F6.2,F7.0,F6.2,F7.0,F5.1,F8.3,F8.3,F9.1,F8.1,       F8.1)"};
// The 56 cells picked out of the work record.
inline constexpr fields::FormatLiteral kRowCellFormat{
    "(10A1,3A1,4X,3A1,1X,5A1,3X,4A1,A1,4A1,2X,6A1,2X,6A1,4X,5A1,3X,5A1,4X,4A1)"};
// The printed row: the cells laid out in 75 columns.
inline constexpr fields::FormatLiteral kRowPrintFormat{
    "(10A1,3A1,1X,2A1,1X,5A1,3X,3A1,1X,4A1,3X,6A1,3X,6A1,3X,5A1,3X,5A1,4X,4A1)"};

// The items (from 0) of the work record; the day's, the minutes of time's
// and the minutes of arc's are those whose rounding the carries prepare for.
inline constexpr std::size_t kYearItem = 0;
inline constexpr std::size_t kMonthItem = 1;
inline constexpr std::size_t kDayItem = 2;
inline constexpr std::size_t kHoursItem = 3;
inline constexpr std::size_t kTimeMinutesItem = 4;
inline constexpr std::size_t kDegreesItem = 5;
inline constexpr std::size_t kArcMinutesItem = 6;
// The items of the fields after the place.
inline constexpr std::size_t kDeltaItem = 7;
inline constexpr std::size_t kRItem = 8;
inline constexpr std::size_t kElongationItem = 9;
inline constexpr std::size_t kPhaseItem = 10;
inline constexpr std::size_t kMagnitudeItem = 11;

// Half a unit of the last decimal of a field of `decimals` decimals.
constexpr double half_unit_of(int decimals) {
  double half_unit = 0.5;
  for (int i = 0; i < decimals; ++i) half_unit = half_unit / 10.0;
  return half_unit;
}

// The value above which a field of `decimals` decimals prints as `next`.
constexpr double prints_as_next_above(double next, int decimals) {
  return next - half_unit_of(decimals);
}

constexpr int decimals_of_item(std::size_t item) {
  return fields::item_descriptor(kRowEditFormat.view(), item).decimals;
}

// Minutes of time above this print as 60.00 (F6.2) and are carried into the
// hours; minutes of arc above this print as 60.0 (F5.1) and are carried into
// the degrees.
inline constexpr double kTimeMinutesCarry =
    prints_as_next_above(60.0, decimals_of_item(kTimeMinutesItem));
inline constexpr double kArcMinutesCarry =
    prints_as_next_above(60.0, decimals_of_item(kArcMinutesItem));
static_assert(kTimeMinutesCarry == 59.995 && kArcMinutesCarry == 59.95);

// A day of a month of `days_in_month` days above this prints (F6.2) as the
// day after the month's last, and is moved into the next month.  The half
// unit is formed once, when the program is compiled: the limit is taken for
// every row, and parsing the format text there would cost more than the
// rest of the row's date.
inline constexpr double kDayHalfUnit = half_unit_of(decimals_of_item(kDayItem));
constexpr double day_past_month_end(double days_in_month) {
  return (days_in_month + 1.0) - kDayHalfUnit;
}
static_assert(day_past_month_end(31.0) == 31.995 && day_past_month_end(30.0) == 30.995 &&
              day_past_month_end(29.0) == 29.995 && day_past_month_end(28.0) == 28.995);

}  // namespace mpeph::table
