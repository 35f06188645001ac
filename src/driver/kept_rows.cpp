#include "driver/kept_rows.h"

#include <cstdint>
#include <string>

#include "table/row_layout.h"

namespace mpeph::driver {

namespace {

// The lines of the table before its rows: the name line and the column
// header.
constexpr std::uint64_t kHeadingLines = 2;

// The date of a printed row, as its columns show it: "1991 08 06",
// "2029 04 13.83".
std::string row_date(std::string_view row) {
  const std::size_t first = table::printed_columns(table::RowField::year).first - 1;
  const std::size_t last = table::printed_columns(table::RowField::day_fraction).last;
  std::string date(row.substr(first, last - first));
  date.erase(date.find_last_not_of(' ') + 1);
  return date;
}

}  // namespace

// What a table file that could not take more keeps, against what the
// console shows: the console has every row up to the one whose write
// failed, the file only the rows that reached the device whole.  The rows
// for programs have one heading line (CSV) or none (JSON Lines) and no
// Ctrl-Z.
std::string kept_rows_words(const units::OutputUnit& unit, rows::Format format) {
  const std::uint64_t heading_lines = format == rows::Format::text  ? kHeadingLines
                                      : format == rows::Format::csv ? 1
                                                                    : 0;
  const auto rows = [heading_lines](std::uint64_t lines) {
    return lines > heading_lines ? lines - heading_lines : 0;
  };
  const std::uint64_t shown = rows(unit.records_given());
  const std::uint64_t kept = rows(unit.records_kept());
  std::string words = unit.file_name();
  words += unit.cut_back_done() ? " keeps " : " cannot be cut back: it keeps what reached it, ";
  if (kept != 0) {
    words += std::to_string(kept) + " of the " + std::to_string(shown) + " rows the console shows";
    if (format == rows::Format::text)
      words += ", to the row of " + row_date(unit.last_record_kept());
  } else if (shown != 0) {
    words += "none of the " + std::to_string(shown) + " rows the console shows";
  } else {
    words += unit.records_kept() == 0 ? "no line" : "no row";
  }
  if (format == rows::Format::text) {
    words += unit.ctrl_z_kept() ? ", and its Ctrl-Z" : ", and no Ctrl-Z";
  }
  return words;
}

}  // namespace mpeph::driver
