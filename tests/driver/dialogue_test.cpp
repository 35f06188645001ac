// The date and step dialogue, driven through a console made of strings.
#include "driver/dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ends/explain.h"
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
  run.span = ask_dates_and_step(console, ErrorLines(nullptr)).span;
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

// The lines the dialogue writes on standard error: its notes, then the
// reason of a rejection.
std::vector<std::string> told(const std::string& answers) {
  units::StringSource in(answers);
  units::StringSink out;
  units::Console console(in, out, false);
  units::StringSink errors;
  const DialogueOutcome outcome = ask_dates_and_step(console, ErrorLines(&errors));
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = errors.bytes.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(errors.bytes.substr(at, end - at));
  }
  if (!outcome.span) lines.push_back("rejected: " + ends::plain_words(outcome.rejection));
  return lines;
}

TEST(DateDialogueNotes, AnswersReadOtherwiseThanTheyLookGetANoteEach) {
  struct Case {
    std::string answers;
    std::vector<std::string> lines;
  };
  const std::string blank = ": a blank inside a field counts as a zero; type it right-aligned";
  const Case cases[] = {
      // As typed to the template, or in a form the template allows: no note.
      {"1990 01 01\n1990  3 10.5\n05\n", {}},
      {"\n 5.5\n", {}},
      {"1990 01 1\n1990 02 01\n\n",
       {"mpeph: note: in the initial date \"1990 01 1\", the whole part of the day (columns 9-10) "
        "\"1 \" reads as 10" +
        blank + " (YYYY MM DD.DDDDD)"}},
      {"199 01 01\n\n\n",
       {"mpeph: note: in the initial date \"199 01 01\", the year (columns 1-4) \"199 \" reads as "
        "1990" +
            blank + " (YYYY MM DD.DDDDD)",
        "mpeph: note: in the initial date \"199 01 01\", the month (columns 5-7) \"01 \" reads as "
        "10" +
            blank + " (YYYY MM DD.DDDDD)",
        "mpeph: note: in the initial date \"199 01 01\", the whole part of the day (columns 9-10) "
        "\"1 \" reads as 10" +
            blank + " (YYYY MM DD.DDDDD)",
        "mpeph: note: the final date selects the default dates, so the initial date \"199 01 "
        "01\" is not used either"}},
      {"1990 01 01.5 5\n\n\n",
       {"mpeph: note: in the initial date \"1990 01 01.5 5\", the decimals of the day (columns "
        "12-16) \"5 5  \" reads as .505" +
            blank + " (YYYY MM DD.DDDDD)",
        "mpeph: note: the final date selects the default dates, so the initial date \"1990 01 01.5 "
        "5\" is not used either"}},
      {"\n5\n",
       {"mpeph: note: in the step \"5\", the whole part of the step (columns 1-2) \"5 \" reads as "
        "50" +
        blank + " (XX.XXXXX)"}},
      {"\n05,5\n",
       {"mpeph: note: in the step \"05,5\", column 3 holds \",\", which is taken as the decimal "
        "point: the step reads as 5.5 (XX.XXXXX)"}},
      {"1990 02 30\n1991 02 29.5\n\n",
       {"mpeph: note: the initial date 1990 02 30 is read as 1990 03 02: a day past the month's "
        "end runs on into the next month",
        "mpeph: note: the final date 1991 02 29.5 is read as 1991 03 01.5: a day past the month's "
        "end runs on into the next month"}},
      {"1900 02 29\n1900 03 01\n\n",
       {"mpeph: note: the initial date 1900 02 29 is read as 1900 03 01: a day past the month's "
        "end runs on into the next month"}},
      {"1582 10 10\n1582 10 25\n\n",
       {"mpeph: note: the initial date 1582 10 10 is one of the days the Gregorian reform left "
        "out (1582 October 5 to 14): it is counted on in the Julian calendar, as 1582 10 20"}},
      {"3000 01 01\n0\n",
       {"mpeph: note: in the initial date \"3000 01 01\", the year 3000 is outside 1 to 2999, "
        "which selects the default dates",
        "mpeph: note: the step \"0\" reads as 0, which is not above 0 and selects the default "
        "step of 10 days"}},
  };
  for (const Case& c : cases) EXPECT_EQ(told(c.answers), c.lines) << c.answers;
}

TEST(DateDialogueNotes, RejectedAnswerIsToldWithItsFieldAndTemplate) {
  struct Case {
    std::string answers;
    std::string line;
  };
  const Case cases[] = {
      {"", "the console input ended before the initial date was answered"},
      {"1990 01 01\n1990 02 01\n", "the console input ended before the step was answered"},
      {"1990 00 01\n",
       "the initial date \"1990 00 01\": the month (columns 5-7) reads as 0, outside 1 to 12 "
       "(YYYY MM DD.DDDDD)"},
      {"1990 01 01\n1990 O1 01\n",
       "the final date \"1990 O1 01\": the month (columns 5-7) \" O1\" is not a whole number "
       "(YYYY MM DD.DDDDD)"},
      {"1990 01 0x\n",
       "the initial date \"1990 01 0x\": the day (columns 9-16) is not a number (YYYY MM "
       "DD.DDDDD)"},
      {"1990 01 31.99999\n1990 01 32\n",
       "the final date \"1990 01 32\": the day (columns 9-16) reads as 32, outside 1.0 to "
       "31.99999 (YYYY MM DD.DDDDD)"},
      {"1990 01 02\n1990 01 01\n",
       "the initial date \"1990 01 02\" is after the final date \"1990 01 01\""},
      {"\n.5\n",
       "the step \".5\": columns 1-8 are not a number; the decimal point belongs in column 3 "
       "(XX.XXXXX)"},
      {std::string(133, '1') + "\n",
       "the answer for the initial date is longer than 132 characters"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = told(c.answers);
    ASSERT_FALSE(lines.empty()) << c.answers;
    EXPECT_EQ(lines.back(), "rejected: " + c.line) << c.answers;
  }
}

}  // namespace
}  // namespace mpeph::driver
