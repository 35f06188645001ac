// The dialogue and the element line as the user meets them: the exact
// console bytes, EPH.OUT and the exit status of runs that end before the
// table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "support/sample_lines.h"

namespace mpeph::testing {
namespace {

const std::string kInputWrongStop = "Input wrong\r\nStop - Program terminated.\r\n";

std::string ceres() { return read_source_file("examples/01_ceres.ELS.IN"); }

TEST(DialogueEndToEnd, RejectedAnswersShowInputWrongAfterTheEchoedAnswer) {
  struct Case {
    std::string answers;
    std::string console;
  };
  const Case cases[] = {
      {"1990 13 01\n", kDatePrompts + "\n" + kInputWrongStop},
      {"1990 00 01\n", kDatePrompts + "\n" + kInputWrongStop},
      {"1990 03 00.5\n", kDatePrompts + "\n" + kInputWrongStop},
      {"1990 03 32.0\n", kDatePrompts + "\n" + kInputWrongStop},
      // The final date is read with no new prompt and no line break before it.
      {"1990 03 15\n1990 03 14\n", kDatePrompts + "\n\n" + kInputWrongStop},
      {"\n100.0\n", kDatePrompts + "\n" + kStepPrompts + "\n" + kInputWrongStop},
      // End of input: nothing is echoed.
      {"", kDatePrompts + kInputWrongStop},
      {"1990 03 15\n", kDatePrompts + "\n" + kInputWrongStop},
      {"\n", kDatePrompts + "\n" + kStepPrompts + kInputWrongStop},
  };
  for (const Case& c : cases) {
    const RunOutput out = run_mpeph({.els_in = ceres(), .answers = c.answers});
    EXPECT_EQ(out.console, c.console) << c.answers;
    EXPECT_EQ(out.eph_out, std::optional<std::string>("\x1a")) << c.answers;
    EXPECT_EQ(out.exit_status, 1) << c.answers;
  }
}

// The rows of EPH.OUT after its name line and header.
std::vector<std::string> table_rows(const std::optional<std::string>& eph_out) {
  if (!eph_out) return {};
  std::vector<std::string> rows = crlf_lines(*eph_out);
  rows.erase(rows.begin(), rows.begin() + std::min<std::ptrdiff_t>(2, std::ssize(rows)));
  return rows;
}

TEST(DialogueEndToEnd, AcceptedAnswersGiveTheTableTheyAskFor) {
  struct Case {
    std::string answers;
    std::string first_date;  // columns 1-13 of the first row
    std::size_t rows;
  };
  const Case cases[] = {
      {"\n\n", "1989 10 01   ", 17},                  // defaults: 160 days every 10
      {"1990 03 15.5\n\n05\n", "1989 10 01   ", 33},  // typed start dropped; step 5
      {"3000 01 01\n\n", "1989 10 01   ", 17},        // a year of 3000 is a return
      {"  -5 01 01\n\n", "1989 10 01   ", 17},        // and so is a negative one
      {"1990 03 15.5\n1990 03 15.5\n\n", "1990 03 15.50", 1},
      {"1990 03 1575\n1990 03 16\n\n", "1990 03 15.50", 1},  // a digit as the point
      {"\n5\n", "1989 10 01   ", 4},                         // "5" in column 1 is 50 days
      {"\n 5\n", "1989 10 01   ", 33},                       // in column 2 it is 5 days
  };
  for (const Case& c : cases) {
    const RunOutput out = run_mpeph({.els_in = ceres(), .answers = c.answers});
    EXPECT_EQ(out.exit_status, 0) << c.answers;
    const std::vector<std::string> rows = table_rows(out.eph_out);
    ASSERT_EQ(rows.size(), c.rows) << c.answers;
    EXPECT_EQ(rows.front().substr(0, 13), c.first_date) << c.answers;
    EXPECT_EQ(out.console.substr(0, kDatePrompts.size()), kDatePrompts);
  }
}

TEST(DialogueEndToEnd, CrLfAnswersReadLikeTypedOnes) {
  const RunOutput lf = run_mpeph({.els_in = ceres(), .answers = "1990 03 15\n1990 03 15\n\n"});
  const RunOutput crlf_answers =
      run_mpeph({.els_in = ceres(), .answers = "1990 03 15\r\n1990 03 15\r\n\r\n"});
  EXPECT_EQ(lf.exit_status, 0);
  EXPECT_EQ(crlf_answers.console, lf.console);
  EXPECT_EQ(crlf_answers.eph_out, lf.eph_out);
}

TEST(ElementLineEndToEnd, BadElementLineGivesInputWrongBeforeAnyPrompt) {
  std::string line = ceres();
  line[91] = '3';  // epoch month 13
  const RunOutput out = run_mpeph({.els_in = line, .answers = "\n\n\n"});
  EXPECT_EQ(out.console, kInputWrongStop);
  EXPECT_EQ(out.eph_out, std::optional<std::string>("\x1a"));
  EXPECT_EQ(out.exit_status, 1);
}

TEST(ElementLineEndToEnd, FieldThatIsNotANumberGivesTheRuntimeReport) {
  std::string line = ceres();
  line[7] = 'x';  // inside H
  const RunOutput out = run_mpeph({.els_in = line, .answers = "\n\n\n"});
  EXPECT_EQ(out.console.substr(0, out.console.find("PC =")),
            "\r\n? Error: Operation error in runtime\r\n  Error Code 1236\r\n");
  EXPECT_EQ(out.eph_out, std::optional<std::string>("\x1a"));
  EXPECT_EQ(out.exit_status, 2);
}

TEST(ElementLineEndToEnd, OnlyTheFirstLineIsRead) {
  const std::string first = ceres();
  const RunOutput one = run_mpeph({.els_in = first, .answers = "\n\n\n"});
  const RunOutput two = run_mpeph(
      {.els_in = first + read_source_file("examples/06_eros.ELS.IN"), .answers = "\n\n\n"});
  EXPECT_EQ(one.exit_status, 0);
  EXPECT_EQ(two.console, one.console);
  EXPECT_EQ(two.eph_out, one.eph_out);
}

TEST(ElementLineEndToEnd, LineFeedLineEndsReadLikeCarriageReturnOnes) {
  std::string lf_line = ceres();
  lf_line.erase(lf_line.find('\r'), 1);
  const RunOutput crlf_run = run_mpeph({.els_in = ceres(), .answers = "\n\n\n"});
  const RunOutput lf_run = run_mpeph({.els_in = lf_line + "garbage line\n", .answers = "\n\n\n"});
  EXPECT_EQ(lf_run.console, crlf_run.console);
  EXPECT_EQ(lf_run.exit_status, 0);
}

}  // namespace
}  // namespace mpeph::testing
