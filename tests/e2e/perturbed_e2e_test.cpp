// End-to-end runs of mpeph --perturbed: the motion with the planets from an
// osculating element line, and the line it refuses.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
}  // namespace mpeph::testing
