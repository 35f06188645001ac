// Reading back a table as mpeph writes it to EPH.OUT: the name line, the
// column header, full and short rows, and the Ctrl-Z that ends the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "astro/observer.h"
#include "chart/night_table.h"
#include "table/table.h"

namespace mpeph::chart {

struct TableRow {
  int line = 0;  // line number in the file, from 1
  std::int32_t year = 0;
  std::int32_t month = 0;
  double day = 0.0;          // day of the month with its fraction (to 0.01)
  double jd = 0.0;           // Julian Date of the row's date
  double ra_hours = 0.0;     // right ascension, hours (the table's equinox)
  double dec_degrees = 0.0;  // declination, degrees (the table's equinox)
  bool full = false;         // a full row: distances, angles and V follow the position
  // Full rows only; empty where the row carries an overflow mark ("*").
  std::optional<double> delta;  // AU
  std::optional<double> r;      // AU
  double elongation = 0.0;      // degrees
  double phase = 0.0;           // degrees
  std::optional<double> magnitude;
  // The sky at the site after column 75, in a table with a site.
  std::optional<SkyRow> sky;
};

struct Table {
  std::string name;  // the name line, trailing blanks removed (before a site)
  // The site of a topocentric table, as its name line records it.
  std::optional<astro::Site> site;
  // What the column header names: the time scale of the dates ("ET" or
  // "UT") and the equinox of the places ("(1950)" or "(2000)").
  table::TimeScale time_scale = table::TimeScale::ephemeris;
  table::Equinox equinox = table::Equinox::b1950;
  std::vector<TableRow> rows;
  bool sky_columns = false;  // the header and every row go on with the sky at the site
  // The lines after the rows of a night's table (mpeph --night).
  std::optional<NightLines> night;
};

struct TableError {
  int line = 0;
  std::string message;
};

// The most rows a table drawn may have, and the largest EPH.OUT read: its
// name line, header and rows of 75 columns with CR LF, and room for blank
// lines after them.
inline constexpr std::size_t kMaxTableRows = 1000000;
inline constexpr std::size_t kMaxTableBytes = std::size_t{80} << 20;

// Reads a whole EPH.OUT.  Lines may end with CR LF or LF alone; trailing
// blanks a text editor removed are restored.  Anything after the Ctrl-Z is
// not read.  The CSV of mpeph --format csv is read as well (rows_csv.h).
// A table needs at least one row and at most max_rows; its name
// line may be blank; rows may share a date (a step under 0.01 day prints
// the same date again) but not go back in time.
std::variant<Table, TableError> read_table(std::string_view text,
                                           std::size_t max_rows = kMaxTableRows);

}  // namespace mpeph::chart
