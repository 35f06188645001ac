// End-to-end runs of mpeph --perturbed: the motion with the planets from an
// osculating element line, and the line it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "support/sample_lines.h"

namespace mpeph::testing {
namespace {

const std::vector<std::string> kCeresSpan = {"--from", "1989-10-01", "--to", "1990-03-10"};

std::vector<std::string> with(std::vector<std::string> arguments, const std::string& more) {
  arguments.push_back(more);
  return arguments;
}

// The rows of a table (the lines after the column header), without the
// file's Ctrl-Z.
std::vector<std::string> rows_of(const std::string& table) {
  std::vector<std::string> rows;
  std::size_t at = table.find("\r\n", table.find("Date"));
  while (at != std::string::npos && at + 2 < table.size() && table[at + 2] != '\x1a') {
    const std::size_t end = table.find("\r\n", at + 2);
    if (end == std::string::npos) break;
    rows.push_back(table.substr(at + 2, end - at - 2));
    at = end;
  }
  return rows;
}

// Ceres's line of 1989 October 1 osculates at its epoch: at the epoch the
// perturbed row is the two-body one (the Earth's two theories agree there to
// the printed digits), and the two part as the table goes on, by the pull of
// the planets and the Earth's better theory.
TEST(PerturbedEndToEnd, AnOsculatingLineStartsWhereTwoBodyMotionStarts) {
  const std::string line = kCeresLine + "\r\n";
  const RunOutput classic = run_mpeph({.els_in = line, .arguments = kCeresSpan});
  const RunOutput perturbed =
      run_mpeph({.els_in = line, .arguments = with(kCeresSpan, "--perturbed")});
  ASSERT_EQ(perturbed.exit_status, 0) << perturbed.error_stream;
  EXPECT_EQ(perturbed.error_stream, "");
  ASSERT_TRUE(classic.eph_out && perturbed.eph_out);
  const std::vector<std::string> a = rows_of(*classic.eph_out);
  const std::vector<std::string> b = rows_of(*perturbed.eph_out);
  ASSERT_EQ(a.size(), 17u);
  ASSERT_EQ(b.size(), a.size());
  EXPECT_EQ(b.front(), a.front());
  EXPECT_NE(b.back(), a.back());
  // The heading and the layout stay the classic ones.
  EXPECT_EQ(perturbed.eph_out->substr(0, 90), classic.eph_out->substr(0, 90));
}

// A line that mpeph-els marked in column 81 (its epoch moved there by
// two-body motion) is refused under --perturbed with one line saying why and
// what to do instead; the classic program reads it as it always has.
TEST(PerturbedEndToEnd, AMarkedLineIsRefusedWithOneLine) {
  const std::string marked = with_columns(kCeresLine, 81, "*") + "\r\n";
  const RunOutput refused =
      run_mpeph({.els_in = marked, .arguments = with(kCeresSpan, "--perturbed")});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_NE(refused.console.find("Input wrong"), std::string::npos);
  EXPECT_EQ(std::count(refused.error_stream.begin(), refused.error_stream.end(), '\n'), 1)
      << refused.error_stream;
  for (const char* words :
       {"ELS.IN line 1", "column 81", "two-body", "--elements", "mpeph-els --epoch"}) {
    EXPECT_NE(refused.error_stream.find(words), std::string::npos) << words;
  }

  const RunOutput classic_marked = run_mpeph({.els_in = marked, .arguments = kCeresSpan});
  const RunOutput classic_plain =
      run_mpeph({.els_in = kCeresLine + "\r\n", .arguments = kCeresSpan});
  EXPECT_EQ(classic_marked.exit_status, 0);
  EXPECT_EQ(classic_marked.eph_out, classic_plain.eph_out);
  EXPECT_EQ(classic_marked.console, classic_plain.console);
}

// A catalogue line under --elements is integrated from its own epoch: the
// MPC's elements of Apophis of 2017 February 16.  At that epoch the perturbed
// row is the two-body one; in 2029 the planets (the Earth above all) bring
// the object to 0.000 AU of the Earth where two-body motion leaves it 0.012 AU
// away.
TEST(PerturbedEndToEnd, ACatalogueLineIsIntegratedFromItsOwnEpoch) {
  const std::string apophis = read_source_file("examples/99942_apophis_2017.txt");
  const auto row_of = [&](const std::string& date, bool perturbed) {
    std::vector<std::string> arguments = {"--elements", "apophis.txt", "--from",
                                          date,         "--to",        date};
    if (perturbed) arguments.push_back("--perturbed");
    const RunOutput out = run_mpeph({.els_in = std::nullopt,
                                     .arguments = arguments,
                                     .other_files = {{"apophis.txt", apophis}}});
    EXPECT_EQ(out.exit_status, 0) << out.error_stream;
    const std::vector<std::string> rows = rows_of(out.eph_out.value_or(""));
    return rows.empty() ? std::string() : rows.front();
  };
  EXPECT_EQ(row_of("2017-02-16", true), row_of("2017-02-16", false));
  const std::string near = row_of("2029-04-13T21:45", true);
  const std::string far = row_of("2029-04-13T21:45", false);
  ASSERT_GE(near.size(), 42u);
  ASSERT_GE(far.size(), 42u);
  EXPECT_EQ(near.substr(36, 6), " 0.000");
  EXPECT_EQ(far.substr(36, 6), " 0.012");
}

// Dates typed in the dialogue beyond the years the planets' theories serve
// are refused as the command line's are, with one line.
TEST(PerturbedEndToEnd, DatesBeyondTheTheoriesAreRefused) {
  const RunOutput out = run_mpeph({.els_in = kCeresLine + "\r\n",
                                   .answers = "1500 01 01\n1500 02 01\n\n",
                                   .arguments = {"--perturbed"}});
  EXPECT_EQ(out.exit_status, 1);
  EXPECT_NE(out.console.find("Input wrong"), std::string::npos);
  EXPECT_EQ(out.error_stream,
            "mpeph: --perturbed: the table's dates must lie in 1800-2200, the years the planets' "
            "theories serve\n");
}

// So is an epoch beyond them: a catalogue comet without an epoch takes its
// perihelion passage, here of 1500.
TEST(PerturbedEndToEnd, AnEpochBeyondTheTheoriesIsRefused) {
  const std::string comet =
      "    CK13K00A  1500 11 28.5000  0.500000  1.000000  100.0000   50.0000   10.0000            "
      "10.0  4.0  C/1500 A1 (Test)\n";
  const RunOutput out = run_mpeph({.els_in = std::nullopt,
                                   .arguments = {"--elements", "comet.txt", "--from", "2000-01-01",
                                                 "--to", "2000-01-02", "--perturbed"},
                                   .other_files = {{"comet.txt", comet}}});
  EXPECT_EQ(out.exit_status, 1);
  EXPECT_EQ(out.error_stream,
            "mpeph: the epoch of the elements of comet.txt, 1500 11 28.5, lies beyond 1800-2200, "
            "the years the planets' theories serve: --perturbed cannot start there\n");
}

// A table before the epoch is integrated backwards; one that spans the
// epoch both ways.  A table far from the epoch differs from two-body motion
// by more than the printed digits, and gets no note that two-body motion
// ignores the planets.
TEST(PerturbedEndToEnd, TablesBeforeAcrossAndFarFromTheEpoch) {
  const std::string line = kErosLine + "\r\n";
  struct Case {
    std::vector<std::string> span;
    bool differs_from_two_body;
  };
  const std::vector<Case> cases = {
      {{"--from", "1989-12-01", "--to", "1990-01-01", "--step", "1"}, false},
      {{"--from", "1989-11-01", "--to", "1990-03-01", "--step", "5"}, true},
      {{"--from", "1995-01-01", "--to", "1995-02-01", "--step", "1"}, true},
  };
  for (const Case& c : cases) {
    const RunOutput classic = run_mpeph({.els_in = line, .arguments = c.span});
    const RunOutput perturbed =
        run_mpeph({.els_in = line, .arguments = with(c.span, "--perturbed")});
    ASSERT_EQ(perturbed.exit_status, 0) << perturbed.error_stream;
    ASSERT_TRUE(perturbed.eph_out);
    EXPECT_EQ(rows_of(*perturbed.eph_out).size(), rows_of(*classic.eph_out).size());
    // The two-body note of a table far from the epoch is not given: these rows
    // are not two-body.
    EXPECT_EQ(perturbed.error_stream, "") << c.span[1];
    if (c.differs_from_two_body) {
      EXPECT_NE(perturbed.eph_out, classic.eph_out) << c.span[1];
    }
  }
}

// The columns of a CSV line.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// The values of a full printed row: R.A. in degrees, Decl., Delta, r,
// elongation, phase angle, V; and their printed rounding (half a unit of the
// last digit).
struct PrintedRow {
  std::vector<double> values;
};
const std::vector<double> kHalfUnits = {
    0.005 * 15.0 / 60.0, 0.05 / 60.0, 0.0005, 0.0005, 0.05, 0.05, 0.05};

PrintedRow printed_values(const std::string& row) {
  std::stringstream in(row);
  std::vector<std::string> t;
  std::string token;
  while (in >> token) t.push_back(token);
  PrintedRow printed;
  if (t.size() != 12) return printed;
  const double ra = (std::stod(t[3]) + std::stod(t[4]) / 60.0) * 15.0;
  const double dec_size = std::abs(std::stod(t[5])) + std::stod(t[6]) / 60.0;
  const double dec = t[5][0] == '-' ? -dec_size : dec_size;
  printed.values = {ra,
                    dec,
                    std::stod(t[7]),
                    std::stod(t[8]),
                    std::stod(t[9]),
                    std::stod(t[10]),
                    std::stod(t[11])};
  return printed;
}

// The same values of a CSV row (ra_deg, dec_deg, delta_au, r_au, elong_deg,
// phase_deg, v_mag).
std::vector<double> csv_values(const std::string& line) {
  const std::vector<std::string> f = fields_of(line);
  if (f.size() != 16) return {};
  return {std::stod(f[3]), std::stod(f[4]),  std::stod(f[6]), std::stod(f[8]),
          std::stod(f[9]), std::stod(f[10]), std::stod(f[11])};
}

// The rows for programs of a perturbed table come from the motion and the
// Earth of its printed table: on every full row each printed value is the
// CSV's, rounded; the two-body CSV is farther from the printed rows than the
// rounding (Apophis at its approach of 2029, where the Earth's pull moves it
// by 0.011 AU).  The CSV's motion in declination, taken across each hour,
// gives the printed places' change in declination.
TEST(PerturbedEndToEnd, RowsForProgramsAreThoseOfThePrintedTable) {
  const std::string apophis = read_source_file("examples/99942_apophis_2017.txt");
  const std::vector<std::string> span = {
      "--elements", "apophis.txt", "--from", "2029-04-13T20:00", "--to", "2029-04-14T04:00",
      "--step",     "1h",          "--ut",   "--equinox",        "2000"};
  const auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = span;
    arguments.insert(arguments.end(), more.begin(), more.end());
    const RunOutput out = run_mpeph({.els_in = std::nullopt,
                                     .arguments = arguments,
                                     .other_files = {{"apophis.txt", apophis}}});
    EXPECT_EQ(out.exit_status, 0) << out.error_stream;
    return out;
  };
  const RunOutput printed = run({"--perturbed"});
  const RunOutput perturbed_csv = run({"--perturbed", "--format", "csv"});
  const RunOutput two_body_csv = run({"--format", "csv"});
  ASSERT_TRUE(printed.eph_out && perturbed_csv.eph_out && two_body_csv.eph_out);
  EXPECT_EQ(perturbed_csv.error_stream, "");
  const std::vector<std::string> rows = rows_of(*printed.eph_out);
  std::vector<std::string> csv;
  std::vector<std::string> two_body;
  std::stringstream a(*perturbed_csv.eph_out);
  std::stringstream b(*two_body_csv.eph_out);
  for (std::string line; std::getline(a, line);) csv.push_back(line);
  for (std::string line; std::getline(b, line);) two_body.push_back(line);
  ASSERT_EQ(rows.size(), 9u);
  ASSERT_EQ(csv.size(), rows.size() + 1);
  ASSERT_EQ(two_body.size(), csv.size());

  std::size_t full_rows = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<double> mine = csv_values(csv[i + 1]);
    const std::vector<double> theirs = csv_values(two_body[i + 1]);
    ASSERT_EQ(mine.size(), 7u) << csv[i + 1];
    ASSERT_EQ(theirs.size(), 7u) << two_body[i + 1];
    const PrintedRow row = printed_values(rows[i]);
    if (row.values.empty()) continue;  // a half row
    ++full_rows;
    bool two_body_apart = false;
    for (std::size_t k = 0; k < kHalfUnits.size(); ++k) {
      const double tolerance = kHalfUnits[k] * (1.0 + 1e-9);
      double off = std::abs(mine[k] - row.values[k]);
      if (k == 0) off = std::min(off, 360.0 - off);
      EXPECT_LE(off, tolerance) << rows[i] << "\n" << csv[i + 1] << "\ncolumn " << k;
      if (std::abs(theirs[k] - row.values[k]) > tolerance) two_body_apart = true;
    }
    EXPECT_TRUE(two_body_apart) << two_body[i + 1];
  }
  EXPECT_EQ(full_rows, 5u);

  // The CSV's d(delta)/dt in "/min, averaged over each minute of the
  // approach, against its declinations a minute apart (the two-body motion
  // is 21"/min here, the perturbed near 900"/min).
  const RunOutput fine =
      run_mpeph({.els_in = std::nullopt,
                 .arguments = {"--elements", "apophis.txt", "--from", "2029-04-13T22:00", "--to",
                               "2029-04-13T22:05", "--step", "1m", "--ut", "--equinox", "2000",
                               "--perturbed", "--format", "csv"},
                 .other_files = {{"apophis.txt", apophis}}});
  ASSERT_EQ(fine.exit_status, 0) << fine.error_stream;
  std::vector<std::vector<std::string>> by_minute;
  std::stringstream c(fine.eph_out.value_or(""));
  for (std::string line; std::getline(c, line);) by_minute.push_back(fields_of(line));
  ASSERT_EQ(by_minute.size(), 7u);
  for (std::size_t i = 1; i + 1 < by_minute.size(); ++i) {
    const double rate_deg_per_minute =
        (std::stod(by_minute[i][13]) + std::stod(by_minute[i + 1][13])) / 2.0 / 3600.0;
    const double change = std::stod(by_minute[i + 1][4]) - std::stod(by_minute[i][4]);
    EXPECT_GT(std::abs(change), 0.2);
    EXPECT_NEAR(rate_deg_per_minute, change, 1e-3 * std::abs(change)) << i;
  }
}

}  // namespace
}  // namespace mpeph::testing
