// End-to-end runs of mpeph that end otherwise than with a finished table,
// and runs whose answers read differently from how they look: the console
// and EPH.OUT keep their bytes, and standard error gets one line in plain
// words for the end (and a note for each such answer).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "support/sample_lines.h"
#include "table/table.h"

namespace mpeph::testing {
namespace {

// The place line of the reports on a file that cannot be opened, read, created or written. The
// reports of failed number fields and arithmetic spell out their own place line, since their PC
// differs from case to case.
const std::string kPlaceZero = "PC = 0000: 0000; SS = 0000, FP = 0000, SP = 0000\r\n";
// Copied into a std::string so that the expected consoles below can be built with + from it and
// plain literals.
const std::string kHeaderText(table::kHeaderLine);
const std::string kInputWrong = "Input wrong\r\n" + kStopText;
// The console of a dialogue that ends at its first answer, and at its second.
const std::string kFirstAnswerWrong = kDatePrompts + "\n" + kInputWrong;
// Typed answers are not echoed, so an answer adds nothing but its line end to the expected
// console: one "\n" when the first answer ends the dialogue, two when the second does. Input that
// stops after the initial date completes one answer only, and so expects kFirstAnswerWrong
// although it is the final date that is missing.
const std::string kSecondAnswerWrong = kDatePrompts + "\n\n" + kInputWrong;
// Two dates answered, then the step: the step has prompts of its own, so its line end comes after
// kStepPrompts and not after the dates.
const std::string kStepWrong = kDatePrompts + "\n\n" + kStepPrompts + "\n" + kInputWrong;

std::string ceres() { return read_source_file("examples/01_ceres.ELS.IN"); }
// Golden files are compared whole, so a changed space or line end in one of them fails the tests
// that read it.
std::string golden(const std::string& file) { return read_source_file("tests/e2e/golden/" + file); }

// The error report as the console shows it when no line is pending.
std::string report(const std::string& message, const std::string& code_line,
                   const std::string& place_line) {
  // The caller supplies what varies, with its punctuation: code_line starts with its own blank and
  // may carry a status after the code, and place_line ends with its own CRLF. The leading CRLF
  // belongs to the report, so text put before it must not end with that CRLF already.
  return "\r\n? Error: " + message + "\r\n  Error Code" + code_line + "\r\n" + place_line;
}

// The lines of standard error, without their line feeds.
std::vector<std::string> error_lines(const std::string& stream) {
  // "a\nb\n" gives "a" and "b" with no empty string after them, because the loop stops once at
  // reaches the size. An empty stream gives an empty vector, which is what a case without notes
  // expects.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::size_t end = stream.find('\n', at);
    // For a last line without a line feed, end is npos and the count is far too large; substr cuts
    // it to the rest of the stream.
    lines.push_back(stream.substr(at, end - at));
    // Needed before the step below: npos + 1 wraps to 0, and the loop would start again at the
    // first line and never end.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// One run and all that is expected of it. The console and standard error are compared whole, so a
// case also fails on anything extra that is printed.
struct EndCase {
  const char* what;
  RunInput input;
  std::string console;  // standard output, byte for byte as it has always been
  // 1 goes with input that is refused, 2 with a failed file or computation, 3 with an orbit
  // solution that does not converge. The console alone does not settle it: the MPCORB.DAT line
  // shows a runtime error report like the garbage line's, yet ends with 1 because it is recognised
  // as a catalogue line.
  int exit_status;
  // Held without its line feed, which the comparison adds; a second line or a missing line feed
  // therefore fails the case.
  std::string line;  // the one line on standard error
};

// Each end, its console bytes and the line that explains it.
TEST(DiagnosticsEndToEnd, EveryEndButAFinishedTableGetsOneLineOnStandardError) {
  // Read by the named layout, columns 17-18 cut into the 0.15 that stands in columns 16-19 and
  // give ".1", which cannot be a year. That is the field the expected line names.
  const std::string mpcorb =
      "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
      "0.88054806   1.0780378\n";
  // Here columns 39-45 take the last digit of 0.979463, two blanks and the start of 0.962634.
  // Blanks within a number count as zeros, so "3  0.96" reads as 3000.96: a number, but out of
  // range, and hence "Input wrong" instead of a runtime error report. The shifted line below fails
  // the same way, "4 103.3" reading as 40103.3.
  const std::string comet =
      "0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629  "
      " 4.0  6.0  109P/Swift-Tuttle\n";
  // Vesta's argument of perihelion one column to the right.
  const std::string shifted =
      "VESTA      3.16 901105  152.19   149.94 103.37  7.14  0.0906 2.3607\n";
  std::string table_stopped = golden("ceres_default.console");
  // Takes off the stop text and the two bytes before it: this run ends in an error report instead,
  // and report() brings its own leading CRLF. The golden file must be longer than what is cut, or
  // the unsigned subtraction wraps and resize throws.
  table_stopped.resize(table_stopped.size() - kStopText.size() - 2);
  // The element line is read and EPH.OUT is created before the first prompt, so cases failing
  // there expect no kDatePrompts, though they are given answers. A blank initial date selects the
  // default dates and skips the question for the final one: in "\n\n" the second answer is the
  // step, as the light-time case shows with kStepPrompts after a single line end.
  const EndCase cases[] = {
      {"no ELS.IN",
       {.answers = "\n\n"},
       report("File not found error in file ELS.IN", " 1004, Status  000A", kPlaceZero),
       2,
       "mpeph: cannot open ELS.IN for reading: No such file or directory"},
      {"ELS.IN a folder",
       {.answers = "\n\n", .els_in_is_directory = true},
       report("File not found error in file ELS.IN", " 1004, Status  000A", kPlaceZero),
       2,
       "mpeph: cannot open ELS.IN for reading: Is a directory"},
      {"ELS.IN that cannot be read",
       {.answers = "\n\n", .els_in_link = "/proc/self/mem"},
       report("Operation error in file ELS.IN", " 1298, Status  0003", kPlaceZero),
       2,
       "mpeph: cannot read the first line of ELS.IN: Input/output error"},
      {"an empty ELS.IN",
       {.els_in = "", .answers = "\n\n"},
       "\r\n" + kStopText,
       1,
       "mpeph: ELS.IN holds no line: it is empty, or a Ctrl-Z ends it before its first line; the "
       "element line must be the first line of ELS.IN"},
      {"EPH.OUT a folder",
       {.els_in = ceres(), .answers = "\n\n", .eph_out_is_directory = true},
       report("Device full error in file EPH.OUT", " 1003, Status  0008", kPlaceZero),
       2,
       "mpeph: cannot create EPH.OUT: Is a directory"},
      {"EPH.OUT on a full device",
       {.els_in = ceres(), .answers = "\n\n", .eph_out_link = "/dev/full"},
       table_stopped +
           report("Device full error in file EPH.OUT", " 1003, Status  0008", kPlaceZero) + "\r\n",
       2,
       "mpeph: cannot write EPH.OUT: No space left on device; EPH.OUT cannot be cut back: it "
       "keeps what reached it, none of the 17 rows the console shows, and no Ctrl-Z"},
      {"a garbage line",
       {.els_in = "garbage line here\r\n", .answers = "\n\n"},
       report("Operation error in runtime", " 1236",
              "PC = 0002: 0001; SS = 0000, FP = 0000, SP = 0000\r\n"),
       2,
       "mpeph: ELS.IN line 1, columns 11-15 (H, the absolute magnitude, named layout) \"ne he\" is "
       "not a number"},
      {"a blank line",
       {.els_in = "\r\n", .answers = "\n\n"},
       report("REAL zero to negative power ", " 2134",
              "PC = 0002: 0002; SS = 0000, FP = 0000, SP = 0000\r\n"),
       2,
       "mpeph: the computation failed: zero raised to a negative power in the mean motion n = k "
       "a^-1.5 from the semimajor axis a (columns 60-66 of the named layout) on ELS.IN line 1; the "
       "line is blank: the element line must be the first line of the file"},
      // The same mistake as the comet's below, the same status.
      {"a minor planet of MPCORB.DAT",
       {.els_in = mpcorb, .answers = "\n\n"},
       report("Operation error in runtime", " 1274",
              "PC = 0002: 0001; SS = 0000, FP = 0000, SP = 0000\r\n"),
       1,
       "mpeph: ELS.IN line 1, columns 17-18 (the epoch year minus 1900, named layout) \".1\" is "
       "not a number; the line looks like a line of an MPC catalogue (MPCORB.DAT or "
       "CometEls.txt): convert it with mpeph-els"},
      {"a comet of CometEls.txt",
       {.els_in = comet, .answers = "\n\n"},
       kInputWrong,
       1,
       "mpeph: ELS.IN line 1, columns 39-45 (the longitude of the ascending node, named layout) "
       "\"3  0.96\" reads as 3000.96, outside 0 to below 360; the line looks like a line of an MPC "
       "catalogue (MPCORB.DAT or CometEls.txt): convert it with mpeph-els"},
      {"a named line with a column shifted",
       {.els_in = shifted, .answers = "\n\n"},
       kInputWrong,
       1,
       "mpeph: ELS.IN line 1, columns 39-45 (the longitude of the ascending node, named layout) "
       "\"4 103.3\" reads as 40103.3, outside 0 to below 360; the line looks like a named-layout "
       "line with its columns shifted: the point of the argument of perihelion stands in column "
       "37, where the layout has it in column 36 (columns 31-38)"},
      {"mean motion 0",
       {.els_in = with_columns(kCeresLine, 60, "0.000000000"), .answers = "\n\n"},
       report("REAL divide by zero ", " 2100",
              "PC = 0002: 0003; SS = 0000, FP = 0000, SP = 0000\r\n"),
       2,
       "mpeph: the computation failed: a division by zero in the perihelion passage T = epoch - "
       "M / n (M and n: columns 11-20 and 60-70 of the packed layout, M in columns 23-30 of the "
       "named) on ELS.IN line 1"},
      {"month 13 of the initial date",
       {.els_in = ceres(), .answers = "1990 13 01\n"},
       kFirstAnswerWrong,
       1,
       "mpeph: the initial date \"1990 13 01\": the month (columns 5-7) reads as 13, outside 1 to "
       "12 (YYYY MM DD.DDDDD)"},
      {"a typo in the year",
       {.els_in = ceres(), .answers = "19x0 01 01\n"},
       kFirstAnswerWrong,
       1,
       "mpeph: the initial date \"19x0 01 01\": the year (columns 1-4) \"19x0\" is not a whole "
       "number (YYYY MM DD.DDDDD)"},
      // An 8-bit CSI (a C1 control) would reach the terminal raw.
      {"a C1 control in the initial date",
       {.els_in = ceres(), .answers = "2025 11 0\x9b\n"},
       kFirstAnswerWrong,
       1,
       "mpeph: the initial date \"2025 11 0\\x9b\": the day (columns 9-16) is not a number "
       "(YYYY MM DD.DDDDD)"},
      {"the initial date after the final",
       {.els_in = ceres(), .answers = "1990 05 01\n1990 01 01\n"},
       kSecondAnswerWrong,
       1,
       "mpeph: the initial date \"1990 05 01\" is after the final date \"1990 01 01\""},
      {"the step's point in column 2",
       {.els_in = ceres(), .answers = "1990 01 01\n1990 02 01\n5.5\n"},
       kStepWrong,
       1,
       "mpeph: the step \"5.5\": columns 1-8 are not a number; the decimal point belongs in column "
       "3 (XX.XXXXX)"},
      {"the end of the answers",
       {.els_in = ceres(), .answers = "1990 01 01\n"},
       kFirstAnswerWrong,
       1,
       "mpeph: the console input ended before the final date was answered"},
      {"an answer too long",
       {.els_in = ceres(), .answers = std::string(200, '0') + "\n"},
       kFirstAnswerWrong,
       1,
       "mpeph: the answer for the initial date is longer than 132 characters"},
      {"the phase law of a row",
       {.els_in = "0000110.00100.000000  0.000000  0.000000 0.0000000.000000002.787710000 "
                  "0.5000000   1.0  900101\r\n",
        .answers = "1990 01 01\n1990 01 01\n\n"},
       kDatePrompts + "\n\n" + kStepPrompts + "\n00001    \r\n" + kHeaderText + "\r\n" +
           "? Error: LN of non-positive argument \r\n  Error Code 2105\r\n" +
           "PC = 0004: 025C; SS = 0000, FP = 0000, SP = 0000\r\n\r\n",
       2,
       "mpeph: the computation failed: the logarithm of zero or of a negative number in the "
       "magnitude's phase law (the logarithm of (1 - G) phi1 + G phi2: check G) for the table "
       "date 1990 01 01"},
      // The speed at infinity of this hyperbola is above the speed of light.
      {"light time that never settles",
       {.els_in = "FASTHYPER  4.16 8910 110000.00  141.94  70.51  0.07  2.0510 4.0E-9\r\n",
        .answers = "\n\n"},
       kDatePrompts + "\n" + kStepPrompts + "\nFASTHYPER\r\n" + kHeaderText +
           "\r\nOrbit solution failed to converge\r\n" + kStopText,
       3,
       "mpeph: the orbit solution failed to converge in the light-time iteration for the table "
       "date 1989 10 01"},
  };
  for (const EndCase& c : cases) {
    // Each case is a run of its own, and the checks are EXPECT, so one wrong ending does not hide
    // the others; c.what tells which case failed.
    const RunOutput out = run_mpeph(c.input);
    EXPECT_EQ(out.console, c.console) << c.what;
    EXPECT_EQ(out.exit_status, c.exit_status) << c.what;
    EXPECT_EQ(out.error_stream, c.line + "\n") << c.what;
  }
}

// The console that goes away and the signal: the table goes on into EPH.OUT
// (or stops with its rows kept), and the line says so.
TEST(DiagnosticsEndToEnd, LostConsoleAndSignalSayWhatBecameOfTheTable) {
  // With 0 the console's reader is gone from the start. The answers are those of the golden run,
  // so its EPH.OUT can serve as the expected table.
  const RunOutput lost = run_mpeph({.els_in = ceres(),
                                    .answers = golden("ceres_span.answers"),
                                    .console_reader_stops_after = 0});
  // The lost console counts as a failure even though the table is complete.
  EXPECT_EQ(lost.exit_status, 2);
  EXPECT_EQ(lost.eph_out, golden("ceres_span.EPH.OUT"));
  EXPECT_EQ(lost.error_stream,
            "mpeph: standard output can no longer be written: Broken pipe; the console shows "
            "nothing more; the run goes on, and the table still goes into EPH.OUT\n");
  // A table file named on the command line is the one the line names.
  RunInput named{.els_in = ceres(),
                 .answers = golden("ceres_span.answers"),
                 .arguments = {"--output", "ceres.out"},
                 .console_reader_stops_after = 0};
  // This table does not go into EPH.OUT, so it is looked up among the collected files by its name;
  // at() throws, and the test fails, if no such file is there.
  named.collect_files = true;
  const RunOutput lost_named = run_mpeph(named);
  EXPECT_EQ(lost_named.exit_status, 2);
  EXPECT_EQ(lost_named.files.at("ceres.out"), golden("ceres_span.EPH.OUT"));
  EXPECT_EQ(lost_named.error_stream,
            "mpeph: standard output can no longer be written: Broken pipe; the console shows "
            "nothing more; the run goes on, and the table still goes into ceres.out\n");

  // Some 730,000 days in steps of 0.00001 day would be about 73 thousand million rows, so the run
  // cannot finish before the signal reaches it.
  const RunOutput stopped = run_mpeph({.els_in = ceres(),
                                       .answers = "1000 01 01\n2999 12 31\n00.00001\n",
                                       .signal = SignalAfter{SIGINT, 64 * 1024}});
  // The run must end by the signal itself, so this is checked in place of an exit status.
  EXPECT_EQ(stopped.signal, SIGINT);
  // The note comes first and names the end of the table farther from the epoch: 2999 December 31
  // is 368986 days away, 1000 January 1 only about 361,500.
  EXPECT_EQ(stopped.error_stream,
            "mpeph: note: the table reaches 2999 12 31, 368986 days from the epoch of the "
            "elements (1989 10 01); two-body motion ignores the planets' pull (--perturbed "
            "integrates it)\n"
            "mpeph: ended by SIGINT (interrupt, Ctrl-C); EPH.OUT keeps the lines written, closed "
            "with its Ctrl-Z\n");
}

// Answers that read differently from how they look, giving the golden
// tables all the same: the console and EPH.OUT hold the golden bytes, and
// standard error one note for each such answer.
TEST(DiagnosticsEndToEnd, NotesOnTheAnswersLeaveTheGoldenBytesAsTheyAre) {
  struct NoteCase {
    const char* golden;    // fixture base name in tests/e2e/golden
    const char* elements;  // sample file in examples/
    std::string answers;
    // In the order they are printed; an empty list means that standard error must stay empty.
    std::vector<std::string> notes;
  };
  // Each set of answers must come to the same dates and step as its golden run. A blank in column
  // 3 of the step earns a note only where a digit follows: "07 " passes silently, "04 5" does not.
  // 1990 is no leap year, so February 29 runs on to March 1. The year 3000 selects the default
  // dates, which leaves "-1" to answer the step.
  const NoteCase cases[] = {
      // A month typed as a blank and a digit reads as it looks: no note.
      {"ceres_span", "01_ceres", "1990  1 01\n1990  2 15.5\n05.25\n", {}},
      {"vesta_span", "04_vesta_named", "1990 11 01\n1991 01 10\n07 \n", {}},
      {"eros_span",
       "06_eros",
       "1990 01 01\n1990 02 29\n04 5\n",
       {"mpeph: note: the final date 1990 02 29 is read as 1990 03 01: a day past the month's end "
        "runs on into the next month",
        "mpeph: note: in the step \"04 5\", column 3 holds \" \", which is taken as the decimal "
        "point: the step reads as 4.5 (XX.XXXXX)"}},
      {"austin_default",
       "16_austin_parabolic",
       "3000 01 01\n-1\n",
       {"mpeph: note: in the initial date \"3000 01 01\", the year 3000 is outside 1 to 2999, "
        "which selects the default dates",
        "mpeph: note: the step \"-1\" reads as -1, which is not above 0 and selects the default "
        "step of 10 days"}},
  };
  for (const NoteCase& c : cases) {
    const RunOutput out = run_mpeph({.els_in = sample_file(c.elements), .answers = c.answers});
    EXPECT_EQ(out.exit_status, 0) << c.golden;
    // Equal bytes are possible although the answers are typed differently, because the console
    // does not repeat them.
    EXPECT_EQ(out.console, golden(std::string(c.golden) + ".console")) << c.golden;
    EXPECT_EQ(out.eph_out, golden(std::string(c.golden) + ".EPH.OUT")) << c.golden;
    // Compared line by line, so that a failure shows which note differs. A missing line feed after
    // the last note would go unseen here.
    EXPECT_EQ(error_lines(out.error_stream), c.notes) << c.golden;
  }
}

}  // namespace
}  // namespace mpeph::testing
