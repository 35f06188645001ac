// The columns of the rows for programs (CSV and JSON Lines): one table of
// every column, its key (the CSV header's name and the JSON key, carrying its
// unit), what it holds, when a table has it, and how its value comes from a
// FullRow.  A new column is a new entry here (and its value in FullRow);
// the writers, the manual's list and the tests follow from the table.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rows/full_row.h"
#include "rows/row_model.h"

namespace mpeph::rows {

// The keys that readers of the rows look for.
namespace key {
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kJdTt = "jd_tt";
inline constexpr std::string_view kJdUt = "jd_ut";
inline constexpr std::string_view kRa = "ra_deg";
inline constexpr std::string_view kDec = "dec_deg";
inline constexpr std::string_view kEquinox = "equinox";
inline constexpr std::string_view kDelta = "delta_au";
inline constexpr std::string_view kR = "r_au";
inline constexpr std::string_view kElongation = "elong_deg";
inline constexpr std::string_view kPhase = "phase_deg";
inline constexpr std::string_view kMagnitude = "v_mag";
inline constexpr std::string_view kEvent = "event";
inline constexpr std::string_view kRaApparent = "ra_app_deg";
inline constexpr std::string_view kDecApparent = "dec_app_deg";
}  // namespace key

// What a column's cells hold: the object's name (the same on every row), the
// table date as ISO 8601 text (its value is the Julian Date it shows), a
// number, or the name of the night's event at the row's instant
// (FullRow::event; an empty field, a JSON null, on a row of a table date).
enum class ColumnKind { name, date, number, event };

// Which tables have the column.
enum class Shown {
  always,
  ephemeris_time,  // dates in ephemeris time (TT)
  universal_time,  // dates in Universal Time (--ut, --site)
  site,            // seen from an observer (--site)
  apparent,        // apparent places (--apparent)
  night,           // the table of a night, with its events (--night)
};

struct Column {
  std::string_view key;
  ColumnKind kind = ColumnKind::number;
  Shown shown = Shown::always;
  std::string_view meaning;  // one line for the manual: what, in what unit
  // The cell's value; none where the row has no value (an empty CSV field,
  // a JSON null).  Unused for the name.
  std::optional<double> (*value)(const FullRow& row) = nullptr;
};

// Every column, in the order a table shows them: those of every table
// first, then those of the options (the sky at a site, the apparent place,
// the night's event), so that the columns of every table keep their places.
std::span<const Column> all_columns();

// The columns of a table under the model, in that order.
std::vector<Column> columns_for(const RowModel& model);

}  // namespace mpeph::rows
