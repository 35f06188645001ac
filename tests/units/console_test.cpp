// The console's bytes: carriage control, text lines, answers, stop, report.
#include "units/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace mpeph::units {
namespace {

// The console writes into this fixture's own sink, so a test drives f.console and then compares
// everything written with f.bytes().
struct ConsoleFixture {
  // By default there is no input and no terminal, so a successful answer is echoed as a line feed.
  explicit ConsoleFixture(std::string answers = "", bool terminal = false)
      : in(std::move(answers)), console(in, out, terminal) {}
  // Output may still sit in the console's buffer, so it is flushed before the sink is read. The
  // result holds all bytes since construction, not just those since the last call.
  std::string bytes() {
    console.flush();
    return out.bytes;
  }
  // The streams must stay declared before the console: members are initialised in this order, and
  // the console is built from both.
  StringSource in;
  StringSink out;
  Console console;
};

// The break goes out before a record's text and none follows it, so the bytes end at the text
// itself. A plus sign gives a bare CR, which returns to the start of the same line.
TEST(ConsoleCarriageControl, FirstCharacterSelectsTheLineBreakWrittenBefore) {
  struct Case {
    std::string record;
    std::string expected_after_a_pending_line;
  };
  const Case cases[] = {
      {" text", "\r\ntext"}, {"0text", "\r\n\ntext"}, {"1text", "\r\n\f\b \rtext"},
      {"+text", "\rtext"},   {"Xtext", "\r\ntext"},  // any other character acts as a blank
      {"", "\r\n"},                                  // an empty record counts as a blank one
  };
  // Each case needs a fresh console, since the break depends on what was written before.
  for (const Case& c : cases) {
    ConsoleFixture f;
    f.console.deliver(" first");
    f.console.deliver(c.record);
    EXPECT_EQ(f.bytes(), "first" + c.expected_after_a_pending_line) << c.record;
  }
}

// The answer ends the line of "first" with CR LF and its echo adds LF, so " after" needs no break
// of its own. That record leaves a line pending again, and "0double" then gets its full CR LF LF.
TEST(ConsoleCarriageControl, BlankRecordAtTheStartOrAfterAnAnswerWritesNoLineBreak) {
  ConsoleFixture f("answer\n");
  f.console.deliver(" first");
  std::string_view record;
  ASSERT_TRUE(f.console.next_record(80, record).ok());
  f.console.deliver(" after");
  f.console.deliver("0double");
  EXPECT_EQ(f.bytes(), "first\r\n\nafter\r\n\ndouble");
}

// The 163 characters split into 79, 79 and 5, with a break between the pieces and none after the
// last.
TEST(ConsoleText, LongTextContinuesInRecordsOfSeventyNineCharacters) {
  ConsoleFixture f;
  const std::string text(79 + 79 + 5, 'x');
  f.console.write_text(text);
  EXPECT_EQ(f.bytes(),
            std::string(79, 'x') + "\r\n" + std::string(79, 'x') + "\r\n" + std::string(5, 'x'));
}

// After the answer the empty text puts out no bytes, but it leaves a line pending. "Next"
// therefore starts with CR LF, and that break is what shows as the blank line.
TEST(ConsoleText, EmptyTextAfterAnAnswerShowsAsOneBlankLine) {
  ConsoleFixture f("\n");
  f.console.write_text("Prompt");
  std::string_view record;
  ASSERT_TRUE(f.console.next_record(80, record).ok());
  f.console.write_text("");
  f.console.write_text("Next");
  EXPECT_EQ(f.bytes(), "Prompt\r\n\n\r\nNext");
}

TEST(ConsoleAnswers, AnswerIsTheLineWithoutItsEndAndIsEchoedWhenNotATerminal) {
  struct Case {
    std::string input;
    bool terminal;
    std::string record;
    std::string bytes;  // after the prompt "P"
  };
  const Case cases[] = {
      {"1990 03 15.5\n", false, "1990 03 15.5", "P\r\n\n"},
      {"1990 03 15.5\r\n", false, "1990 03 15.5", "P\r\n\n"},  // CR before LF is the line end
      {"1990\n", true, "1990", "P\r\n"},                       // the terminal echoes itself
      {"a\rb\n", false, "a\rb", "P\r\n\n"},                    // a lone CR belongs to the answer
      {"last", false, "last", "P\r\n\n"},                      // a last line without its end
      {std::string(132, '7') + "\n", false, std::string(132, '7'), "P\r\n\n"},
  };
  // The limit of 80 passed to next_record does not shorten an answer: the case with 132 sevens
  // comes back whole.
  for (const Case& c : cases) {
    ConsoleFixture f(c.input, c.terminal);
    f.console.write_text("P");
    std::string_view record;
    ASSERT_TRUE(f.console.next_record(80, record).ok()) << c.input;
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(f.bytes(), c.bytes);
    EXPECT_EQ(f.console.state(), ConsoleLineState::after_answer);
  }
}

// An end of input still leaves the state after_answer, though no byte is written. Ctrl-Z ends only
// its own line: the rest of that line is dropped and the following call reads "next".
TEST(ConsoleAnswers, EndOfInputAndCtrlZTakeTheEndBranch) {
  {
    ConsoleFixture f("");
    std::string_view record;
    EXPECT_EQ(f.console.next_record(80, record).kind, fields::FieldStatus::Kind::end_of_file);
    EXPECT_EQ(f.bytes(), "");  // nothing to echo
    EXPECT_EQ(f.console.state(), ConsoleLineState::after_answer);
  }
  {
    ConsoleFixture f("\x1a rest of line\nnext\n");
    std::string_view record;
    EXPECT_EQ(f.console.next_record(80, record).kind, fields::FieldStatus::Kind::end_of_file);
    ASSERT_TRUE(f.console.next_record(80, record).ok());
    EXPECT_EQ(record, "next");
  }
}

// One character over the limit, 133 against 132, is enough to fail. The whole line is consumed, so
// the following call starts cleanly at "next".
TEST(ConsoleAnswers, AnswerLongerThan132CharactersIsTheFailure1273AndIsDiscarded) {
  ConsoleFixture f(std::string(133, '1') + "\nnext\n");
  std::string_view record;
  const fields::FieldStatus status = f.console.next_record(80, record);
  EXPECT_EQ(status.kind, fields::FieldStatus::Kind::field_error);
  EXPECT_EQ(status.code, kAnswerTooLongCode);
  ASSERT_TRUE(f.console.next_record(80, record).ok());
  EXPECT_EQ(record, "next");
}

// Unlike a blank record, the stop text gets its break even on a console that has written nothing.
// It also ends its own line.
TEST(ConsoleStop, LineBreakBeforeTheStopTextUnlessRightAfterAnAnswer) {
  {
    ConsoleFixture f;
    f.console.write_stop_text();
    EXPECT_EQ(f.bytes(), "\r\nStop - Program terminated.\r\n");
  }
  {
    ConsoleFixture f("x\n");
    f.console.write_text("Q");
    std::string_view record;
    ASSERT_TRUE(f.console.next_record(80, record).ok());
    f.console.write_stop_text();
    EXPECT_EQ(f.bytes(), "Q\r\n\nStop - Program terminated.\r\n");
  }
}

// The break before the report ends the pending "row"; the additional one comes at the very end,
// after the PC line. An arithmetic failure shows no Status, and its place fills the two PC fields.
TEST(ConsoleReport, FourLinesAndOneMoreBreakWhenALineWasPending) {
  ConsoleFixture f;
  f.console.deliver(" row");
  ends::RunEnd end = ends::arithmetic_failure(2105, ends::Place{4, 6});
  f.console.write_report(end);
  EXPECT_EQ(f.bytes(),
            "row\r\n? Error: LN of non-positive argument \r\n"
            "  Error Code 2105\r\n"
            "PC = 0004: 0006; SS = 0000, FP = 0000, SP = 0000\r\n\r\n");
}

// The class appears as four hexadecimal digits, 000A for 10, while the error code stays decimal.
// With no line pending, the report closes with a single break.
TEST(ConsoleReport, UnitFailureShowsItsClassInHexadecimal) {
  ConsoleFixture f;
  f.console.write_report(ends::unit_failure(1004, ends::kClassFileNotFound, "ELS.IN"));
  EXPECT_EQ(f.bytes(),
            "\r\n? Error: File not found error in file ELS.IN\r\n"
            "  Error Code 1004, Status  000A\r\n"
            "PC = 0000: 0000; SS = 0000, FP = 0000, SP = 0000\r\n");
}

// A sink that refuses every write, like a pipe whose reader has gone.
class ClosedSink final : public ByteSink {
 public:
  bool write(const char*, std::size_t) override { return false; }
};

// The flush pushes the text to the sink, so the refusal has happened by the time broken() is
// asked.
TEST(ConsoleBroken, WriteFailureMarksTheConsoleBrokenAndDropsLaterOutput) {
  StringSource in("");
  ClosedSink out;
  Console console(in, out, false);
  console.write_text("lost");
  console.flush();
  EXPECT_TRUE(console.broken());
}

// The run is told once, at the write that fails, with the system's reason.
TEST(ConsoleBroken, LossIsToldOnceWithTheSystemsReason) {
  class PipeWithoutReader final : public ByteSink {
   public:
    bool write(const char*, std::size_t) override { return false; }
    // A distinct reason from the sink lets the test see that this value reaches the callback.
    int system_error() const override { return EPIPE; }
  };
  StringSource in("");
  PipeWithoutReader out;
  Console console(in, out, false);
  std::vector<int> told;
  // The callback is registered before the first write so that it can catch the first loss.
  console.on_loss([&told](int system_error) { told.push_back(system_error); });
  console.write_text("lost");
  console.flush();
  console.write_text("lost too");
  console.flush();
  // Comparing the whole vector checks the count as well as the reason: a second call for "lost
  // too" would add an element.
  EXPECT_EQ(told, std::vector<int>{EPIPE});
}

// Here "as typed" leaves out the line end: both CR and LF are gone from last_answer().
TEST(ConsoleAnswers, LastAnswerIsTheLineAsTyped) {
  ConsoleFixture f("1990 01 1\r\n");
  std::string_view record;
  ASSERT_TRUE(f.console.next_record(16, record).ok());
  EXPECT_EQ(f.console.last_answer(), "1990 01 1");
}

}  // namespace
}  // namespace mpeph::units
