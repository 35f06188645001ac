// The dates of a table's rows, shared by every writer of rows (the printed
// table, the rows for programs) and by callers that compute rows
// themselves, so that all of them give the same dates.
#pragma once

#include <cstddef>
#include <string>

#include "driver/dialogue.h"
#include "ends/run_end.h"

namespace mpeph::driver {

// The words that place a failure at a table date: "for the table date
// 1990 01 01.5".
std::string table_date_words(double jd);

// Calls row(date, row_number) for each table date of `span`, in order, the
// first row numbered 1.  The running date starts one step before the
// initial date and grows by repeated addition; a date equal to the final
// date still gets its row.  A step too small to move the date ends the table
// after the row of that date, so that no two rows carry the same date.
template <typename Row>
void for_each_table_date(const TableSpan& span, Row row) {
  double table_date = span.start_jd - span.step_days;
  for (std::size_t row_number = 1;; ++row_number) {
    const double next_date = table_date + span.step_days;
    if (row_number > 1 && next_date == table_date) break;
    table_date = next_date;
    if (table_date > span.end_jd) break;
    row(table_date, row_number);
  }
}

}  // namespace mpeph::driver
