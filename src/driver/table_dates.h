// The dates of a table, row by row: the one loop over the dates that every
// table of the program runs, whatever writes its rows.
//
// The dialogue's table runs its date from one step before the initial date
// by repeated addition of the step, as the program always has: the rounding
// of each addition stays in the dates that follow (a step of 0.1 day misses
// the final date by a few units of the last place and loses its row), which
// the classic tables keep byte for byte.  A table given by --from, --to and
// --step dates its k-th row (k from 0) start + k * step, so that no rounding
// adds up over the rows: the final date has its row when start + k * step
// comes within kFinalDateTolerance of it (that row carries the final date
// itself), and a step longer than the span gives the one row of the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "driver/dialogue.h"

namespace mpeph::driver {

// The words that place a failure at a table date: "for the table date
// 1990 01 01.5".
std::string table_date_words(double jd);

// How near start + k * step must come to the final date to give its row:
// a few units of the last place of a Julian Date (about 0.1 ms); half the
// step for a step shorter than twice that, so that no two rows carry the
// final date.
inline constexpr double kFinalDateTolerance = 1e-9;
double final_date_tolerance(const TableSpan& span);

// The rows of a table of multiples of the step (at least 1, the start's).
std::uint64_t multiple_rows(const TableSpan& span);

// The date of row k (from 0) of such a table: start + k * step, or the final
// date itself for a row within kFinalDateTolerance of it.
double multiple_date(const TableSpan& span, std::uint64_t k);

// The dates of a table in their order, by the span's rule.
class TableDates {
 public:
  explicit TableDates(const TableSpan& span);
  // The next row's date; nothing after the last row.
  std::optional<double> next();
  // The number (from 1) of the row whose date next() gave last.
  std::uint64_t row_number() const { return row_number_; }

 private:
  TableSpan span_;
  std::uint64_t rows_ = 0;  // multiples of the step: how many
  std::uint64_t row_number_ = 0;
  double running_date_ = 0.0;  // repeated addition: the date of the last row
  bool ended_ = false;
};

// Calls row(date, row_number) for each table date of `span`, in order, the
// first row numbered 1 (TableDates): every writer of rows (the printed
// table, the rows for programs) and every caller that computes rows itself
// gives the same dates.
template <typename Row>
void for_each_table_date(const TableSpan& span, Row row) {
  TableDates dates(span);
  while (const std::optional<double> date = dates.next()) {
    row(*date, static_cast<std::size_t>(dates.row_number()));
  }
}

// The first row of a table of multiples of the step whose printed date would
// not be a date of the calendar: past 9999 December 31.99 (the year would
// not fit its four columns), or 1582 October 5 to 14 (a day the calendar
// reform left out; a time within the last 0.005 day of October 4 prints as
// October 5.00).  Nothing when every row's date prints as a date.
struct UnprintableRow {
  std::uint64_t k = 0;    // the row (from 0)
  double jd = 0.0;        // its date
  std::string label;      // the date columns as they would print
  bool past_end = false;  // past 9999 (else: within the reform's gap)
};
std::optional<UnprintableRow> first_unprintable_row(const TableSpan& span);

}  // namespace mpeph::driver
