// The note on a table that runs more than 200 days from the epoch of its
// elements: one line on standard error, which names the farthest date, the
// days and the epoch, and leaves the console and EPH.OUT as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/element_layouts.h"
#include "support/run_mpeph.h"
#include "support/sample_lines.h"

namespace mpeph::testing {
namespace {

std::string note(const std::string& farthest, const std::string& days, const std::string& epoch) {
  return "mpeph: note: the table reaches " + farthest + ", " + days +
         " days from the epoch of the elements (" + epoch +
         "); two-body motion ignores the planets' pull (--perturbed integrates it)\n";
}

TEST(TwoBodyNote, ATableFarFromTheEpochGetsOneNote) {
  std::string marked_ceres = kCeresLine;
  marked_ceres[elements::kMovedEpochColumn - 1] = elements::kMovedEpochMark;
  const struct {
    const char* what;
    std::string line;
    std::vector<std::string> arguments;
    std::string expected;  // standard error
  } cases[] = {
      // Ceres' elements are of 1989 October 1.
      {"200 days after the epoch", kCeresLine, {"--from", "1989-10-01", "--to", "1990-04-19"}, ""},
      {"201 days after",
       kCeresLine,
       {"--from", "1989-10-01", "--to", "1990-04-20"},
       note("1990 04 20", "201", "1989 10 01")},
      {"all of it after",
       kCeresLine,
       {"--from", "1995-01-01", "--to", "1995-02-01"},
       note("1995 02 01", "1949", "1989 10 01")},
      {"before the epoch",
       kCeresLine,
       {"--from", "1988-12-01", "--to", "1989-10-01"},
       note("1988 12 01", "304", "1989 10 01")},
      {"a fraction of a day",
       kCeresLine,
       {"--from", "1990-04-20T12:00", "--to", "1990-04-20T12:00"},
       note("1990 04 20.5", "202", "1989 10 01")},
      {"a line whose epoch mpeph-els moved",
       marked_ceres,
       {"--from", "1995-01-01", "--to", "1995-02-01"},
       ""},
      {"a catalogue line at its own epoch",
       kIcarusMpcorbLine,
       {"--from", "2027-01-01", "--to", "2027-01-10"},
       note("2027 01 10", "415", "2025 11 21")},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--elements", "ELS.IN"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const RunOutput out = run_mpeph({.els_in = c.line + "\r\n", .arguments = arguments});
    EXPECT_EQ(out.exit_status, 0) << c.what;
    EXPECT_EQ(out.error_stream, c.expected) << c.what;
    EXPECT_EQ(out.console.find("note"), std::string::npos) << c.what;
  }
}

// The program without options gets the note too, on standard error alone:
// the console and EPH.OUT are those of the same table from the command line.
TEST(TwoBodyNote, TheDialogueGetsItWithTheSameTable) {
  const RunOutput asked =
      run_mpeph({.els_in = sample_file("01_ceres"), .answers = "1990 06 01\n1990 07 01\n10\n"});
  EXPECT_EQ(asked.exit_status, 0);
  EXPECT_EQ(asked.error_stream, note("1990 07 01", "273", "1989 10 01"));
  const RunOutput given = run_mpeph({.els_in = sample_file("01_ceres"),
                                     .arguments = {"--from", "1990-06-01", "--to", "1990-07-01"}});
  EXPECT_EQ(asked.eph_out, given.eph_out);
  EXPECT_EQ(given.error_stream, asked.error_stream);
}

}  // namespace
}  // namespace mpeph::testing
