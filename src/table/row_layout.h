// Where the printed row shows each of its fields, worked out from the row's
// formats (row_format.h) and the cells the printer picks: for the programs
// that read a table back, so that a changed format moves their columns too.
#pragma once

#include <cstddef>

namespace mpeph::table {

// The fields of a printed row.  The day, and the minutes of time, come in
// two parts: the whole number and the fraction from its point on (a whole
// day prints no fraction, and right ascension near the poles fewer decimals).
enum class RowField {
  year,
  month,
  day,
  day_fraction,
  ra_hours,
  ra_minutes,
  ra_minutes_fraction,
  dec_sign,
  dec_degrees,
  dec_minutes,
  delta,
  r,
  elongation,
  phase_angle,
  magnitude,
};

// Columns of the printed row, counted from 1 (as the README's column table),
// first and last included.
struct ColumnSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  constexpr std::size_t width() const { return last - first + 1; }
};

// The columns of a field; an overflow mark, where a field has one, stands in
// its first column.
ColumnSpan printed_columns(RowField field);

// The decimals a field is edited with (its F descriptor of the work record);
// 0 for the integer fields and the sign.
int printed_decimals(RowField field);

}  // namespace mpeph::table
