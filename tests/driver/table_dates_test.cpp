#include "driver/table_dates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "time/calendar.h"

namespace mpeph::driver {
namespace {

constexpr double kMinute = 1.0 / 1440.0;

std::vector<double> dates_of(const TableSpan& span) {
  std::vector<double> dates;
  TableDates table(span);
  while (const std::optional<double> date = table.next()) {
    dates.push_back(*date);
    EXPECT_EQ(table.row_number(), dates.size());
  }
  EXPECT_FALSE(table.next().has_value()) << "a date after the end";
  return dates;
}

TableSpan multiples(double start, double end, double step) {
  return TableSpan{start, end, step, DateRule::multiples_of_step};
}

// Over one day, every common step gives the row of the final date, and the
// k-th row is the initial date plus k steps (not a sum of k steps).
TEST(TableDates, StepsOverADayEndOnTheFinalDate) {
  struct Case {
    const char* step_text;
    double step;
    std::size_t rows;
  };
  const double start = time::calendar_to_jd(1990, 1, 1.0);
  const double end = time::calendar_to_jd(1990, 1, 2.0);
  const Case cases[] = {
      {"0.1 d", 0.1, 11},           {"1 h", 1.0 / 24.0, 25},
      {"30 m", 30.0 * kMinute, 49}, {"10 m", 10.0 * kMinute, 145},
      {"1 m", kMinute, 1441},       {"0.001 d", 0.001, 1001},
      {"7 h", 7.0 / 24.0, 4},       {"a whole day", 1.0, 2},
  };
  for (const Case& c : cases) {
    const std::vector<double> dates = dates_of(multiples(start, end, c.step));
    ASSERT_EQ(dates.size(), c.rows) << c.step_text;
    EXPECT_EQ(multiple_rows(multiples(start, end, c.step)), c.rows) << c.step_text;
    for (std::size_t k = 0; k + 1 < dates.size(); ++k) {
      EXPECT_EQ(dates[k], start + static_cast<double>(k) * c.step) << c.step_text << " row " << k;
    }
    const double last = start + static_cast<double>(c.rows - 1) * c.step;
    EXPECT_EQ(dates.back(), last > end - 1e-6 ? end : last) << c.step_text;
  }
}

// The dialogue's table keeps its loop of repeated additions, and with it the
// classic loss of the final row to rounding: ten additions of 0.1 fall short
// of the final date by a few units of the last place.
TEST(TableDates, TheDialoguesTableAddsTheStepRowByRow) {
  const double start = time::calendar_to_jd(1990, 1, 1.0);
  const double end = time::calendar_to_jd(1990, 1, 2.0);
  const std::vector<double> dates = dates_of(TableSpan{start, end, 0.1});
  std::vector<double> sums;
  for (double date = start - 0.1 + 0.1; date <= end; date += 0.1) sums.push_back(date);
  EXPECT_EQ(dates, sums);
  EXPECT_EQ(dates.size(), 10u);
  // A step too small to move the date: the one row of that date.
  EXPECT_EQ(dates_of(TableSpan{start, end, 1e-20}).size(), 1u);
}

// A step longer than the span gives the one row of the initial date, however
// long; a final date missed by more than the tolerance gets no row of its
// own, one missed by less gets its row, dated the final date itself.
TEST(TableDates, TheSpansEdges) {
  const double start = time::calendar_to_jd(1990, 1, 1.0);
  const double end = start + 1.0;
  for (const double step : {1.5, 1e6, 1e20, 99999999999999999999.0}) {
    EXPECT_EQ(dates_of(multiples(start, end, step)), std::vector<double>{start}) << step;
  }
  EXPECT_EQ(dates_of(multiples(start, start, 1.0)), std::vector<double>{start});
  EXPECT_EQ(dates_of(multiples(start, start, kFinalDateTolerance)), std::vector<double>{start});
  EXPECT_EQ(dates_of(multiples(start, end, 1.0)), (std::vector<double>{start, end}));
  // Ten steps of a little more than a tenth: the eleventh row lands a few
  // units of the last place past the final date.
  const double step = 0.1 + 4e-11;
  const double over = start + 10.0 * step;
  ASSERT_GT(over, end);
  ASSERT_LE(over - end, kFinalDateTolerance);
  const std::vector<double> near = dates_of(multiples(start, end, step));
  ASSERT_EQ(near.size(), 11u);
  EXPECT_EQ(near.back(), end);
  // Ten million rows: the last is the final date's, not that of a sum.
  const TableSpan long_table =
      multiples(time::calendar_to_jd(2001, 11, 28.0), time::calendar_to_jd(2029, 4, 14.0), 0.001);
  ASSERT_EQ(multiple_rows(long_table), 9999001u);
  EXPECT_EQ(multiple_date(long_table, 9999000), long_table.end_jd);
  EXPECT_EQ(multiple_date(long_table, 4999500), long_table.start_jd + 4999.5);
  // Missed by more than the tolerance: no row at the final date.
  ASSERT_GT(start + 10.0 * (0.1 + 2e-10), end + kFinalDateTolerance);
  const std::vector<double> missed = dates_of(multiples(start, end, 0.1 + 2e-10));
  ASSERT_EQ(missed.size(), 10u);
  EXPECT_LT(missed.back(), end);
}

// Dates whose row would not print as a date: past 9999 December 31.99, or
// rounded into the ten days the reform left out.
TEST(TableDates, RowsThatWouldNotPrintAsADate) {
  struct Case {
    const char* what;
    double start;
    double end;
    double step;
    std::optional<std::uint64_t> k;  // the first such row
    std::string label;
  };
  const auto jd = [](std::int32_t y, std::int32_t m, double d) {
    return time::calendar_to_jd(y, m, d);
  };
  const double last_day = jd(9999, 12, 31.0);
  const double october_4 = jd(1582, 10, 4.0);
  const double october_15 = jd(1582, 10, 15.0);
  const Case cases[] = {
      {"9999-12-31T23:52", last_day + 1432 * kMinute, last_day + 1432 * kMinute, 1.0, {}, ""},
      {"9999-12-31T23:53", last_day + 1433 * kMinute, last_day + 1433 * kMinute, 1.0, 0,
       "**** 01 01"},
      {"to 23:59:59 by minutes", last_day + 23 * 60 * kMinute, last_day + (86399.0 / 86400.0),
       kMinute, 53, "**** 01 01"},
      {"to 23:59:59 by days", last_day - 5.0, last_day + (86399.0 / 86400.0), 1.0, {}, ""},
      {"1582-10-04T23:52", october_4 + 1432 * kMinute, october_4 + 1432 * kMinute, 1.0, {}, ""},
      {"1582-10-04T23:59:59", october_4 + 86399.0 / 86400.0, october_15, 1.0, 0, "1582 10 05"},
      {"across the gap by hours", october_4, october_15 + 0.5, 1.0 / 24.0, {}, ""},
      {"across the gap by ten minutes", october_4, october_15 + 0.5, 10 * kMinute, {}, ""},
      {"across the gap by minutes", october_4, october_15 + 0.5, kMinute, 1433, "1582 10 05"},
      {"a step that lands in it", october_4 + 0.5, october_15 + 1.0, 0.4975, 1, "1582 10 05"},
      {"a fine step from far before", october_4 - 3.0 + 0.5e-6, october_4 + 0.999, 1e-6, 3995000,
       "1582 10 05"},
      {"1582-10-15", october_15, october_15 + 3.0, 1.0, {}, ""},
  };
  for (const Case& c : cases) {
    const std::optional<UnprintableRow> row =
        first_unprintable_row(multiples(c.start, c.end, c.step));
    ASSERT_EQ(row.has_value(), c.k.has_value()) << c.what << (row ? ": " + row->label : "");
    if (!row) continue;
    EXPECT_EQ(row->k, *c.k) << c.what;
    EXPECT_EQ(row->label, c.label) << c.what;
    EXPECT_EQ(row->past_end, c.label.front() == '*') << c.what;
  }
}

}  // namespace
}  // namespace mpeph::driver
