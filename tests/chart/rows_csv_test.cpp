// mpeph-chart reads the rows for programs (mpeph --format csv) as well as
// the printed table: every row full, the places and dates in full precision,
// so that the marks of the plot stand on the right row whatever the step.
#include "chart/rows_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "chart/plot.h"
#include "chart/table.h"
#include "rows/columns.h"
#include "rows/row_text.h"
#include "support/run_mpeph.h"

namespace mpeph::chart {
namespace {

Table as_table(const std::variant<Table, TableError>& result) {
  if (const auto* e = std::get_if<TableError>(&result)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return {};
  }
  return std::get<Table>(result);
}

// The same dates run twice through mpeph: the printed table and the CSV.
struct Pair {
  Table printed;
  Table csv;
};

Pair run_both(const std::string& sample, const std::vector<std::string>& arguments) {
  using testing::run_mpeph;
  std::vector<std::string> csv_arguments = arguments;
  csv_arguments.insert(csv_arguments.end(), {"--format", "csv"});
  const auto printed = run_mpeph({.els_in = testing::sample_file(sample), .arguments = arguments});
  const auto csv = run_mpeph({.els_in = testing::sample_file(sample), .arguments = csv_arguments});
  EXPECT_EQ(printed.exit_status, 0) << printed.error_stream;
  EXPECT_EQ(csv.exit_status, 0) << csv.error_stream;
  return Pair{as_table(read_table(printed.eph_out.value_or(""))),
              as_table(read_table(csv.eph_out.value_or("")))};
}

TEST(RowsCsvChart, EveryRowIsFullAndAgreesWithThePrintedTable) {
  const Pair p = run_both("06_eros", {"--from", "1974-12-20", "--to", "1975-01-28", "--step", "1.5",
                                      "--ut", "--equinox", "2000"});
  ASSERT_EQ(p.csv.rows.size(), p.printed.rows.size());
  ASSERT_FALSE(p.csv.rows.empty());
  EXPECT_EQ(p.csv.name, p.printed.name);
  EXPECT_EQ(p.csv.time_scale, table::TimeScale::universal);
  EXPECT_EQ(p.csv.equinox, table::Equinox::j2000);
  for (std::size_t i = 0; i < p.csv.rows.size(); ++i) {
    const TableRow& c = p.csv.rows[i];
    const TableRow& t = p.printed.rows[i];
    EXPECT_TRUE(c.full) << i;
    EXPECT_EQ(c.line, static_cast<int>(i) + 2);
    EXPECT_EQ(c.year, t.year) << i;
    EXPECT_EQ(c.month, t.month) << i;
    EXPECT_NEAR(c.day, t.day, 0.005) << i;
    EXPECT_NEAR(c.jd, t.jd, 0.005) << i;
    EXPECT_NEAR(c.ra_hours, t.ra_hours, 0.0051 / 60.0) << i;
    EXPECT_NEAR(c.dec_degrees, t.dec_degrees, 0.051 / 60.0) << i;
    ASSERT_TRUE(c.delta && c.r && c.magnitude) << i;
    if (t.full) {
      EXPECT_NEAR(*c.delta, *t.delta, 0.0005) << i;
      EXPECT_NEAR(*c.r, *t.r, 0.0005) << i;
      EXPECT_NEAR(c.elongation, t.elongation, 0.05) << i;
      EXPECT_NEAR(c.phase, t.phase, 0.05) << i;
      EXPECT_NEAR(*c.magnitude, *t.magnitude, 0.05) << i;
    }
  }
}

// Eros was brightest and nearest on 1975 January 23-24: with a step of a
// day the printed table's full rows (every second one) miss that date, the
// CSV's rows do not.
TEST(RowsCsvChart, TheMarksUseEveryRow) {
  const Pair p = run_both("06_eros", {"--from", "1975-01-10", "--to", "1975-02-05", "--step", "1"});
  const auto at = [](const Table& t, std::optional<std::size_t> row) {
    EXPECT_TRUE(row.has_value());
    return row ? t.rows[*row].jd : 0.0;
  };
  // The least Delta and V among every row, found by hand.
  std::size_t nearest = 0;
  for (std::size_t i = 0; i < p.csv.rows.size(); ++i) {
    if (*p.csv.rows[i].delta < *p.csv.rows[nearest].delta) nearest = i;
  }
  EXPECT_EQ(at(p.csv, closest_approach_row(p.csv)), p.csv.rows[nearest].jd);
  EXPECT_TRUE(brightest_row(p.csv).has_value());
  // The printed table can only mark a full row.
  const auto printed_nearest = closest_approach_row(p.printed);
  ASSERT_TRUE(printed_nearest.has_value());
  EXPECT_TRUE(p.printed.rows[*printed_nearest].full);
  EXPECT_EQ(nearest % 2, 1u) << "the sample should put the approach on a short row";
  EXPECT_NE(at(p.printed, printed_nearest), p.csv.rows[nearest].jd);
}

// A table written by the row writers themselves, with what the chart does
// not need: a name that must be quoted, an empty V, columns in another order.
TEST(ReadRowsCsv, ColumnsAreFoundByNameAndEmptyValuesStayEmpty) {
  const std::string text =
      "dec_deg,name,jd_tt,ra_deg,v_mag,delta_au,extra\n"
      "-10.5,\"Smith, \"\"J.\"\"\",2447800.5,180,,0.5,x\n"
      "-10.25,\"Smith, \"\"J.\"\"\",2447800.75,181.5,12.25,0.4,\"a\nb\"\r\n";
  const Table t = as_table(read_rows_csv(text, 10));
  EXPECT_EQ(t.name, "Smith, \"J.\"");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.time_scale, table::TimeScale::ephemeris);
  EXPECT_EQ(t.equinox, table::Equinox::b1950);
  EXPECT_EQ(t.rows[0].ra_hours, 12.0);
  EXPECT_EQ(t.rows[0].dec_degrees, -10.5);
  EXPECT_FALSE(t.rows[0].magnitude.has_value());
  EXPECT_FALSE(t.rows[0].r.has_value());
  EXPECT_EQ(*t.rows[1].magnitude, 12.25);
  EXPECT_EQ(t.rows[1].day, 1.25);
  EXPECT_EQ(t.rows[1].month, 10);
  EXPECT_EQ(t.rows[1].line, 3);
}

TEST(ReadRowsCsv, FaultsNameTheirLine) {
  const std::string header = "name,jd_tt,ra_deg,dec_deg\n";
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"name,jd_tt,dec_deg\nx,1,2\n", 1,
       "not a table of mpeph's rows: the header names no jd_tt (or jd_ut), ra_deg or dec_deg"},
      {header, 2, "the table has no rows"},
      {header + "x,2447800.5,10,20,5\n", 2, "not a row: 5 fields where the header has 4"},
      {header + "x,2447800.5,ten,20\n", 2, "not a row: the ra_deg field \"ten\" is no number"},
      {header + "x,2447800.5,,20\n", 2,
       "not a row: the Julian Date, right ascension or declination is empty"},
      {header + "x,2447800.5,360,20\n", 2,
       "not a row: the right ascension or declination is outside its range"},
      {header + "x,2447800.5,10,20\nx,2447800.4,10,20\n", 3,
       "not a row: its date is before the previous row's"},
      {header + "x,2447800.5,10,20\n\nx,2447801.5,10,20\n", 3,
       "not a row: a blank line inside the table"},
      {header + "\"x,2447800.5,10,20\n", 2, "not a row: a quoted field that is never closed"},
      {header + "x\"y,2447800.5,10,20\n", 2,
       "not a row: a quote inside a field that is not quoted"},
      {header + "x,2447800.5,10,20\nx,2447801.5,10,20\nx,2447802.5,10,20\n", 4,
       "more than 2 rows, more than a chart can show: draw a part of the table"},
  };
  for (const Case& c : cases) {
    const auto result = read_rows_csv(c.text, 2);
    const auto* e = std::get_if<TableError>(&result);
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(e->line, c.line) << c.text;
    EXPECT_EQ(e->message, c.message) << c.text;
  }
}

// A night's CSV has a row at each of its events besides the table's dates:
// the chart draws the table's rows, those of the printed night.
TEST(RowsCsvChart, ANightsEventsArePassedOver) {
  const Pair p = run_both("01_ceres", {"--night", "1989-12-20", "--site", "28.7606,-17.8816,2326"});
  ASSERT_FALSE(p.printed.rows.empty());
  ASSERT_EQ(p.csv.rows.size(), p.printed.rows.size());
  for (std::size_t i = 0; i < p.csv.rows.size(); ++i) {
    EXPECT_NEAR(p.csv.rows[i].jd, p.printed.rows[i].jd, 0.005) << i;
  }
  // Each row keeps its own line of the file, the events' lines among them.
  EXPECT_GT(p.csv.rows.back().line, static_cast<int>(p.csv.rows.size()) + 1);
}

// The JSON Lines of the same rows are named as what they are, not taken for
// a printed table whose name line is too long.
TEST(ReadRowsCsv, JsonLinesAreNamedAndRefused) {
  const auto json = testing::run_mpeph(
      {.els_in = testing::sample_file("01_ceres"),
       .arguments = {"--from", "1989-10-01", "--to", "1989-10-21", "--format", "json"}});
  ASSERT_EQ(json.exit_status, 0) << json.error_stream;
  const auto result = read_table(json.eph_out.value_or(""), kMaxTableRows);
  const auto* e = std::get_if<TableError>(&result);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->line, 1);
  EXPECT_EQ(e->message,
            "the JSON Lines of mpeph --format json, which mpeph-chart does not read: give it the "
            "table of --format csv or the printed table");
}

}  // namespace
}  // namespace mpeph::chart
