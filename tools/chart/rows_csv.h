// Reading the rows for programs that mpeph writes with --format csv: the
// header line of column names, then one complete row per date.  Every row is
// a full row of the table (distances, angles and V on every row), the places
// and dates in full precision.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "chart/table.h"

namespace mpeph::chart {

// Whether text starts as mpeph's CSV does: a header line whose first column
// is the object's name.
bool is_rows_csv(std::string_view text);

// Whether text starts as mpeph's JSON Lines do (--format json), which the
// chart does not read: its first object's first key is the object's name.
bool is_rows_json(std::string_view text);

// Reads the CSV (RFC 4180: fields separated by commas, quoted where they
// hold a comma, a quote or a line break; lines ending with LF or CR LF).
// The columns are found by name in the header, in any order; those the chart
// does not use are skipped.  A row needs its Julian Date, right ascension
// and declination; the distances, angles and V may be empty.  The equinox
// column (or, without it, 1950) and the date columns' time scale (jd_tt or
// jd_ut) are the table's.  The rows of a night's events (a non-empty event
// column) are passed over.  Rows may share a date but not go back in time,
// and there are at most max_rows of them.
std::variant<Table, TableError> read_rows_csv(std::string_view text, std::size_t max_rows);

}  // namespace mpeph::chart
