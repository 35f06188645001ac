// The plain-words line of an end: the cause as the failing code filled it,
// completed from the end's kind, code and place where the cause is silent.
#include "ends/explain.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "ends/places.h"
#include "ends/run_end.h"

namespace mpeph::ends {
namespace {

// The four parts take different joints: during follows what after a space, the reason after ": "
// and the hint after "; ". A part that is absent takes its joint with it, so a cause with a hint
// but no reason has no stray colon.
TEST(PlainWords, CauseIsToldInItsOrderWhatDuringReasonHint) {
  struct Case {
    Cause cause;
    std::string words;
  };
  // Not const, because the first case is completed after the table is built. The reasons come from
  // the errno values, so the expected words rest on the system's own message texts.
  Case cases[] = {
      {Cause::of("ELS.IN holds no line"), "ELS.IN holds no line"},
      {Cause::system("cannot create EPH.OUT", EACCES), "cannot create EPH.OUT: Permission denied"},
      {Cause::system("cannot write EPH.OUT", ENOSPC, "the file keeps its lines"),
       "cannot write EPH.OUT: No space left on device; the file keeps its lines"},
      {Cause::of("the line is odd", "convert it with mpeph-els"),
       "the line is odd; convert it with mpeph-els"},
  };
  cases[0].cause.during = "on ELS.IN line 1";
  cases[0].words = "ELS.IN holds no line on ELS.IN line 1";
  for (const Case& c : cases) EXPECT_EQ(plain_words(c.cause), c.words);
}

// For 2104 the line is put together from the kind ("the computation failed"), the words of the
// code, the place and then the cause's during. Setting during alone does not make the cause speak:
// what is still empty, so the end's own words are used.
TEST(PlainWords, SilentCauseTakesTheWordsOfTheEndsKindCodeAndPlace) {
  RunEnd arithmetic = arithmetic_failure(2104, place::kGeocentricDistance);
  arithmetic.cause.during = "for the table date 1990 01 01";
  EXPECT_EQ(plain_words(arithmetic),
            "the computation failed: the square root of a negative number in the distance from "
            "the Earth for the table date 1990 01 01");
  EXPECT_EQ(plain_words(plain_end(EndKind::orbit_failure, place::kLightTime)),
            "the orbit solution failed to converge in the light-time iteration");
  EXPECT_EQ(plain_words(unit_failure(1004, kClassFileNotFound, "ELS.IN")),
            "File not found error in file ELS.IN");
  // A cause that says what happened stands alone.
  RunEnd told = arithmetic_failure(2100, place::kAxisMeanMotion);
  // Once what is set, the kind's opening, the code's words and the place all drop out, not only
  // the code's words.
  told.cause = Cause::of("n is 0");
  EXPECT_EQ(plain_words(told), "n is 0");
}

TEST(PlainWords, EveryArithmeticCodeHasWordsBesideItsMessage) {
  for (const int code : {2100, 2101, 2102, 2103, 2104, 2105, 2131, 2133, 2134, 2136}) {
    EXPECT_NE(std::string(arithmetic_message(code)), "") << code;
    EXPECT_NE(std::string(arithmetic_words(code)), "") << code;
  }
  // 1004, which serves above as a unit failure's code, is outside the arithmetic set and gives an
  // empty text.
  EXPECT_EQ(std::string(arithmetic_words(1004)), "");
}

TEST(PlainWords, SignalsAreNamedWithWhatTheyAre) {
  EXPECT_EQ(signal_words(SIGINT), "SIGINT (interrupt, Ctrl-C)");
  EXPECT_EQ(signal_words(SIGTERM), "SIGTERM (termination)");
  EXPECT_EQ(signal_words(SIGHUP), "SIGHUP (hangup: the terminal went away)");
  EXPECT_EQ(signal_words(SIGQUIT), "SIGQUIT (quit, Ctrl-\\)");
}

TEST(PlainWords, ControlCharactersOfQuotedTextAreShownAsText) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"1990 13 01", "1990 13 01"},
      {"a\nb\rc", "a?b?c"},
      {std::string("\x1b[2J\x7f", 5), "?[2J?"},
      {std::string("nul\0end", 7), "nul?end"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},  // bytes of UTF-8 stay as they are
      {"\xc3\x9f \xe2\x82\xac \xf0\x9f\x94\xad", "\xc3\x9f \xe2\x82\xac \xf0\x9f\x94\xad"},
      {"2025 11 0\x9b", "2025 11 0\\x9b"},  // an 8-bit CSI
      {"\x80\x9f\xa0", "\\x80\\x9f\\xa0"},  // C1 controls, a lone continuation byte
      {"\xc2\x9b[2J", "\\xc2\\x9b[2J"},     // the CSI written as UTF-8
      {"\xc2\xa0", "\xc2\xa0"},             // the first character past the C1 controls
      {"\xe9t\xe9", "\\xe9t\\xe9"},         // Latin-1, not UTF-8
      {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},
      {"\xe2\x82", "\\xe2\\x82"},  // a sequence cut short at the end
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace mpeph::ends
