// The date and step dialogue, driven through a console made of strings.
#include "driver/dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "units/console.h"
#include "units/units.h"

namespace mpeph::driver {
namespace {

struct DialogueRun {
  std::optional<TableSpan> span;
  std::string console;
};

DialogueRun ask(const std::string& answers) {
  units::StringSource in(answers);
  units::StringSink out;
  units::Console console(in, out, false);
  DialogueRun run;
  run.span = ask_dates_and_step(console);
  console.flush();
  run.console = out.bytes;
  return run;
}

constexpr char kDatePrompts[] =
    "Enter initial and final dates (return for default)\r\nYYYY MM DD.DDDDD\r\n";
constexpr char kStepPrompts[] = "\r\nEnter step (return for default = 10.0 days)\r\nXX.XXXXX\r\n";

TEST(DateDialogue, ReturnOnTheFirstAnswerSelectsTheDefaultsWithoutAskingForTheFinalDate) {
  const DialogueRun run = ask("\n\n");
  ASSERT_TRUE(run.span);
  EXPECT_EQ(run.span->start_jd, 2447800.5);
  EXPECT_EQ(run.span->end_jd, 2447960.5);
  EXPECT_EQ(run.span->step_days, 10.0);
  // The step prompt follows one empty line after the echoed answer.
  EXPECT_EQ(run.console, std::string(kDatePrompts) + "\n" + kStepPrompts + "\n");
}

TEST(DateDialogue, TypedDatesAndStepMakeTheSpan) {
  struct Case {
    std::string answers;
    double start, end, step;
  };
  const Case cases[] = {
      // Typed to the template: 1990 March 15.5 (JD 2447966.0).
      {"1990 03 15.5\n1990 03 15.5\n\n", 2447966.0, 2447966.0, 10.0},
      // Month typed as a blank and a digit in columns 6-7.
      {"1989 10 01.0\n1990  3 10\n 5.5\n", 2447800.5, 2447960.5, 5.5},
      // A typed initial date with return on the final answer: both defaults.
      {"1990 03 15.5\n\n05\n", 2447800.5, 2447960.5, 5.0},
      // Years of 3000 or more, or of 0 or less, select the defaults.
      {"3000 01 01\n\n", 2447800.5, 2447960.5, 10.0},
      {"  -5 01 01\n\n", 2447800.5, 2447960.5, 10.0},
      {"1990 03 15.5\n3000\n\n", 2447800.5, 2447960.5, 10.0},
      // A two-digit year with the answer going on after it reads as 9000.
      {"90 03 15\n\n", 2447800.5, 2447960.5, 10.0},
      // A digit in the point column is replaced by the point: 15 and .5.
      {"1990 03 1575\n1990 03 16\n\n", 2447966.0, 2447966.5, 10.0},
      // A step of 0 or below selects the default step.
      {"\n00.00000\n", 2447800.5, 2447960.5, 10.0},
      {"\n-1.0\n", 2447800.5, 2447960.5, 10.0},
      // "5" in column 1 is 5 and a blank that counts as a zero: 50 days;
      // in column 2 it is 5 days.
      {"\n5\n", 2447800.5, 2447960.5, 50.0},
      {"\n 5\n", 2447800.5, 2447960.5, 5.0},
      // The fraction columns add their digits.
      {"\n00.25\n", 2447800.5, 2447960.5, 0.25},
      // Day 31.9 of a 30-day month passes and runs on into the next month.
      {"1990 04 31.9\n1990 05 02\n\n", 2448013.4, 2448013.5, 10.0},
  };
  for (const Case& c : cases) {
    const DialogueRun run = ask(c.answers);
    ASSERT_TRUE(run.span) << c.answers;
    EXPECT_DOUBLE_EQ(run.span->start_jd, c.start) << c.answers;
    EXPECT_DOUBLE_EQ(run.span->end_jd, c.end) << c.answers;
    EXPECT_DOUBLE_EQ(run.span->step_days, c.step) << c.answers;
  }
}

TEST(DateDialogue, RejectedAnswersEndTheDialogue) {
  const char* const cases[] = {
      "1990 00 15\n",                     // month 0
      "1990 13 15\n",                     // month 13
      "1990 3  15\n",                     // a one-digit month in column 6 reads as 30
      "1990 03 00.5\n",                   // day 0.5
      "1990 03 32.0\n",                   // day 32.0
      "1990 03 15\n1990 00 01\n",         // a bad final date
      "1990 03 15\n1990 03 14\n",         // initial after final
      "1990 03 1..5\n",                   // two points in the day text
      "1990 03 15\n1990 03 16\n100.0\n",  // 100 days cannot be typed
      "",                                 // end of input at the first answer
      "1990 03 15\n",                     // end of input at the final answer
      "\n",                               // end of input at the step answer
      "\x1a\n",                           // a Ctrl-Z line is the end of input
      "\n"
      "\x1a\n",
      "1990 03 15\n1990 03 16\n"
      "\x1a",
  };
  for (const char* answers : cases) {
    EXPECT_FALSE(ask(answers).span) << answers;
  }
}

TEST(DateDialogue, AnswerLongerThan132CharactersIsRejected) {
  EXPECT_FALSE(ask(std::string(500, '1') + "\n\n\n").span);
  EXPECT_FALSE(ask("\n" + std::string(133, '0') + "\n").span);
}

}  // namespace
}  // namespace mpeph::driver
