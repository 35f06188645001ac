// The table's lines: the column header, and the 75-column printed row of an
// EphemerisRow (the row printer, row_printer.cpp; its steps: table_steps.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "table/ephemeris_row.h"

namespace mpeph::table {

inline constexpr std::size_t kPrintColumns = 75;
using PrintRecord = std::array<char, kPrintColumns>;

// The column header of the classic table, the text that header_line edits.
inline constexpr std::string_view kHeaderLine =
    "Date    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V  ";
static_assert(kHeaderLine.size() == kPrintColumns);

// What follows the name field on the name line of a topocentric table
// (mpeph --site), before the site in the form --site takes it:
// "00001      topocentric 52.5,13.4,40".  A table without the option has
// the classic name line.
inline constexpr std::string_view kSiteMark = "  topocentric ";

// The time scale of the table's dates: ephemeris time (the time of the
// equations of motion, "ET"), or Universal Time ("UT", ET = UT + Delta T).
enum class TimeScale { ephemeris, universal };

// The equator and equinox the places are referred to: the mean ones of
// 1950.0 ("(1950)") or J2000.0 ("(2000)"), or the true ones of each row's
// date, the apparent places ("(date)").
enum class Equinox { b1950, j2000, of_date };

// The column header of a table in that time scale and equinox: kHeaderLine
// with its words "ET" and "1950" replaced in their columns ("UT"; "2000" or
// "date").
PrintRecord header_line(TimeScale scale, Equinox equinox);

// A full row shows every column; every second row of the table (the 2nd,
// 4th, ...) shows only the date and the position.
enum class RowForm { full, place_only };

// The form of the row_number-th row of the table, counted from 1.
constexpr RowForm row_form(std::size_t row_number) {
  return row_number % 2 == 1 ? RowForm::full : RowForm::place_only;
}

// Builds the printed row of one table row: the row's numbers edited into the
// 79-column work record, 56 cells picked out of it and reworked (signs,
// leading zeros, the precision of right ascension, the blanks of a place-only
// row, the overflow marks), then laid out into 75 columns.
// A field error of the internal records throws ends::RunEnd.
void make_print_record(const EphemerisRow& row, RowForm form, PrintRecord& out);

}  // namespace mpeph::table
