// End-to-end runs of mpeph under faults and at its limits: a table file that
// cannot be written, a console that goes away, interrupt and termination
// signals, hostile ELS.IN bytes and answers, an element line that never
// settles, a step that does not move the date, and the arithmetic failures an
// element line can lead to.  Each run must end through one of the program's
// ends with its exit status, and EPH.OUT must keep every row written.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "fields/format.h"
#include "support/run_mpeph.h"
#include "support/sample_lines.h"
#include "table/table.h"

extern char** environ;

namespace mpeph::testing {
namespace {

const std::string kCtrlZ = "\x1a";
const std::string kDefaults = "\n\n\n";
const std::string kHeader(table::kHeaderLine);
constexpr std::size_t kRowColumns = 75;
constexpr std::size_t kHeadingLines = 2;  // the name line and the column header
constexpr long kKiB = 1024;

std::string ceres() { return read_source_file("examples/01_ceres.ELS.IN"); }
std::string vesta() { return read_source_file("examples/04_vesta_named.ELS.IN"); }

// The lines of EPH.OUT before its final Ctrl-Z (which must be its only one).
std::vector<std::string> table_lines(const std::optional<std::string>& eph) {
  EXPECT_TRUE(eph.has_value());
  if (!eph) return {};
  EXPECT_FALSE(eph->empty());
  EXPECT_EQ(eph->back(), '\x1a');
  EXPECT_EQ(eph->find('\x1a'), eph->size() - 1) << "more than one Ctrl-Z";
  const std::string body = eph->substr(0, eph->size() - 1);
  EXPECT_TRUE(body.empty() || body.ends_with("\r\n")) << "last line without its line end";
  return crlf_lines(body);
}

// The table part of the console: what follows the echo of the step answer.
std::string console_table(const std::string& console) {
  const std::string after_step = "XX.XXXXX\r\n\n";
  const std::size_t at = console.find(after_step);
  return at == std::string::npos ? std::string() : console.substr(at + after_step.size());
}

// The report's first two lines: "? Error: <message>" and the code line.
std::string report_head(const std::string& message, const std::string& code_line) {
  return "\r\n? Error: " + message + "\r\n  Error Code" + code_line + "\r\n";
}

// A table far longer than the 64 KiB blocks in which output is written:
// 1990 to 1995, one row a day.
const std::string kLongTable = "1990 01 01\n1995 12 31\n01\n";
constexpr std::size_t kLongTableRows = 2191;
// A table that runs for hours: every 0.00001 day from the year 1000 on.
const std::string kEndlessTable = "1000 01 01\n2999 12 31\n00.00001\n";

TEST(FaultsEndToEnd, ArithmeticFailureOfTheElementLineGivesItsReportAndNoRow) {
  struct Case {
    const char* what;
    std::string line;
    std::string message;
    std::string code_line;
  };
  const std::string packed = ceres();
  const std::string named = vesta();
  const Case cases[] = {
      // T = epoch - M / n.
      {"mean motion 0", with_columns(packed, 60, "0.000000000"), "REAL divide by zero ", " 2100"},
      {"mean motion 0 and M 0",
       with_columns(with_columns(packed, 60, "0.000000000"), 11, "  0.000000"),
       "REAL Indefinite (uninitialized or previous error)", " 2136"},
      // n = k a^-1.5 in the named layout.
      {"semimajor axis 0", with_columns(named, 60, " 0.0000"), "REAL zero to negative power ",
       " 2134"},
      // A field of -0.0 is not below 0 (which would be the perihelion form):
      // it is an axis of 0.
      {"semimajor axis -0.0", with_columns(named, 60, "-0.0000"), "REAL zero to negative power ",
       " 2134"},
      // 1e-300^-1.5 overflows; that comes before the test of the month 13.
      {"tiny semimajor axis and month 13",
       with_columns(with_columns(named, 19, "13"), 60, "1.E-300"), "REAL math overflow ", " 2101"},
      // An orbit of a = 0 has q = 0: 1 / q in the two-body motion.
      {"q 0", with_columns(packed, 71, " 0.0000000"), "REAL divide by zero ", " 2100"},
      // G = -9.9 makes (1 - G) phi1 + G phi2 negative at Ceres's phase of some 20 degrees.
      {"G below 0", with_columns(packed, 83, "-9.9"), "LN of non-positive argument ", " 2105"},
  };
  for (const Case& c : cases) {
    const RunOutput out = run_mpeph({.els_in = c.line, .answers = kDefaults});
    EXPECT_EQ(out.exit_status, 2) << c.what;
    EXPECT_NE(out.console.find(report_head(c.message, c.code_line)), std::string::npos)
        << c.what << "\n"
        << out.console;
    EXPECT_EQ(out.console.find(kStopText), std::string::npos) << c.what;
    EXPECT_LE(table_lines(out.eph_out).size(), kHeadingLines) << c.what;
  }
}

TEST(FaultsEndToEnd, PhaseAngleNearHalfATurnEndsWithTheLogarithmReport) {
  // A circular orbit of 0.5 AU in the ecliptic whose mean longitude at the
  // epoch, 100 degrees, is the Earth's heliocentric longitude on 1990 Jan 1:
  // the object stands between the Earth and the Sun, at a phase angle of
  // about 179.5 degrees.  With G = 1 the phase function underflows to zero
  // from about 179.15 degrees on, and its logarithm fails.
  const std::string line =
      "0000110.00100.000000  0.000000  0.000000 0.0000000.000000002.787710000 0.5000000   1.0  "
      "900101\r\n";
  const RunOutput out = run_mpeph({.els_in = line, .answers = "1990 01 01\n1990 01 01\n\n"});
  EXPECT_EQ(out.exit_status, 2);
  EXPECT_NE(out.console.find(report_head("LN of non-positive argument ", " 2105")),
            std::string::npos)
      << out.console;
  // The heading was written before the row failed; the row is not.
  EXPECT_EQ(table_lines(out.eph_out).size(), kHeadingLines);
  // The same object with G = 0.5 is printed: the phase angle is 179.5 and V
  // is beyond 100 (its overflow mark).
  std::string half = line;
  half.replace(82, 4, " 0.5");
  const RunOutput printed = run_mpeph({.els_in = half, .answers = "1990 01 01\n1990 01 01\n\n"});
  EXPECT_EQ(printed.exit_status, 0);
  ASSERT_TRUE(printed.eph_out.has_value());
  EXPECT_NE(printed.eph_out->find("179.5    *"), std::string::npos) << *printed.eph_out;
}

TEST(FaultsEndToEnd, TableFileOnAFullDeviceGivesTheDeviceFullReportNotTheStop) {
  const std::string report =
      report_head("Device full error in file EPH.OUT", " 1003, Status  0008");
  // The default table fails when EPH.OUT is closed; the long one in the
  // middle of its rows, which then stop.
  for (const std::string& answers : {kDefaults, kLongTable}) {
    const RunOutput out =
        run_mpeph({.els_in = ceres(), .answers = answers, .eph_out_link = "/dev/full"});
    EXPECT_EQ(out.exit_status, 2) << answers;
    const std::size_t at = out.console.find(report);
    ASSERT_NE(at, std::string::npos) << answers;
    EXPECT_EQ(out.console.find(kStopText), std::string::npos) << answers;
    EXPECT_EQ(out.console.find("? Error", at + report.size()), std::string::npos)
        << "second report";
  }
  const RunOutput long_run =
      run_mpeph({.els_in = ceres(), .answers = kLongTable, .eph_out_link = "/dev/full"});
  const std::string shown = console_table(long_run.console);
  EXPECT_LT(shown.size(), kLongTableRows * (kRowColumns + 2)) << "rows went on after the failure";
}

TEST(FaultsEndToEnd, LostConsoleStillGivesEveryRowInTheTableFileAndStatus2) {
  const RunOutput normal = run_mpeph({.els_in = ceres(), .answers = kLongTable});
  ASSERT_EQ(normal.exit_status, 0);
  ASSERT_EQ(table_lines(normal.eph_out).size(), kHeadingLines + kLongTableRows);
  struct Case {
    const char* what;
    RunInput input;
  };
  const Case cases[] = {
      {"standard output closed",
       {.els_in = ceres(), .answers = kLongTable, .console_closed = true}},
      // mpeph < answers | head -c <the date prompts>
      {"reader gone after the prompts",
       {.els_in = ceres(),
        .answers = kLongTable,
        .console_reader_stops_after = kDatePrompts.size()}},
      {"reader gone at once",
       {.els_in = ceres(), .answers = kLongTable, .console_reader_stops_after = 0}},
  };
  for (const Case& c : cases) {
    const RunOutput out = run_mpeph(c.input);
    EXPECT_EQ(out.exit_status, 2) << c.what;
    EXPECT_EQ(out.eph_out, normal.eph_out) << c.what;
  }
}

// The program dies of the signal (a shell loop stops at Ctrl-C; $? is 128 +
// the signal's number), after ending the console line of its last row.
TEST(FaultsEndToEnd, SignalDuringTheTableKeepsTheRowsShownAndClosesTheTableFile) {
  const std::size_t after_bytes = 256 * kKiB;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const RunOutput out = run_mpeph({.els_in = ceres(),
                                     .answers = kEndlessTable,
                                     .signal = SignalAfter{signal_number, after_bytes}});
    EXPECT_EQ(out.signal, signal_number);
    EXPECT_EQ(out.exit_status, 128 + signal_number);
    const std::vector<std::string> lines = table_lines(out.eph_out);
    ASSERT_GT(lines.size(), kHeadingLines + after_bytes / (2 * (kRowColumns + 2)));
    for (std::size_t i = kHeadingLines; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].size(), kRowColumns) << "row " << i;
    }
    // Every row shown on the console is in EPH.OUT, and no other; the last
    // one's line is ended.
    ASSERT_TRUE(out.eph_out.has_value());
    EXPECT_EQ(console_table(out.console) + kCtrlZ, *out.eph_out);
  }
}

TEST(FaultsEndToEnd, SignalWhileWaitingForAnAnswerEndsAtOnceWithAnEmptyTableFile) {
  struct Case {
    std::string answers;  // typed before the program waits
    std::string shown;    // the console when it waits
    int signal_number;
    int exit_status;
  };
  const Case cases[] = {
      {"", kDatePrompts, SIGINT, 130},
      {"", kDatePrompts, SIGTERM, 143},
      {"", kDatePrompts, SIGHUP, 129},
      {"1990 01 01\n", kDatePrompts + "\n", SIGINT, 130},
      {"\n", kDatePrompts + "\n" + kStepPrompts, SIGTERM, 143},
      {"\n", kDatePrompts + "\n" + kStepPrompts, SIGQUIT, 131},
  };
  for (const Case& c : cases) {
    const RunOutput out = run_mpeph({.els_in = ceres(),
                                     .answers = c.answers,
                                     .signal = SignalAfter{c.signal_number, c.shown.size()},
                                     .answers_stay_open = true});
    EXPECT_EQ(out.exit_status, c.exit_status) << c.answers;
    EXPECT_EQ(out.signal, c.signal_number) << c.answers;
    EXPECT_EQ(out.console, c.shown) << c.answers;
    EXPECT_EQ(out.eph_out, std::optional<std::string>(kCtrlZ)) << c.answers;
  }
}

// A line far longer than the byte limit is neither held in memory nor read
// to its end: the read stops at the limit with the report.  One short of
// the limit, the element line's columns are read and the rest skipped.
TEST(FaultsEndToEnd, GigabyteElementLineWithoutLineEndEndsWithTheReportInBoundedMemory) {
  const RunOutput normal = run_mpeph({.els_in = ceres(), .answers = kDefaults});
  // The 94 columns of Ceres, then NUL bytes up to 1 GiB, no line end.
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  const std::string columns = ceres().substr(0, 94);
  const RunOutput huge = run_mpeph({.els_in = columns, .answers = kDefaults, .els_in_size = kGiB});
  EXPECT_EQ(huge.exit_status, 2);
  EXPECT_NE(huge.console.find(report_head("Operation error in file ELS.IN", " 1298, Status  0003")),
            std::string::npos);
  EXPECT_LT(huge.max_rss_kb, normal.max_rss_kb + 16 * kKiB) << "the line was held in memory";
  const RunOutput long_line = run_mpeph(
      {.els_in = columns, .answers = kDefaults, .els_in_size = fields::kMaxLineBytes - 1});
  EXPECT_EQ(long_line.exit_status, 0);
  EXPECT_EQ(long_line.console, normal.console);
  EXPECT_EQ(long_line.eph_out, normal.eph_out);
}

TEST(FaultsEndToEnd, ElementLineWithNulOrHighBytesGivesTheFieldReportOrKeepsTheName) {
  const std::string field_report = report_head("Operation error in runtime", " 1236");
  struct Case {
    const char* what;
    std::string line;
  };
  const Case bad_fields[] = {
      {"NUL in H", with_columns(ceres(), 8, std::string(1, '\0'))},
      {"byte 200 in e", with_columns(ceres(), 55, "\xc8")},
      {"bytes above 127 in the named layout's a", with_columns(vesta(), 62, "\xe9\xff")},
  };
  for (const Case& c : bad_fields) {
    const RunOutput out = run_mpeph({.els_in = c.line, .answers = kDefaults});
    EXPECT_EQ(out.exit_status, 2) << c.what;
    EXPECT_EQ(out.console.substr(0, field_report.size()), field_report) << c.what;
    EXPECT_EQ(out.eph_out, std::optional<std::string>(kCtrlZ)) << c.what;
  }
  // The name of the named layout is text: any byte stands as it is.
  const std::string name("V\xe9st\0\xff\x80 X", 9);
  const RunOutput named =
      run_mpeph({.els_in = with_columns(vesta(), 1, name), .answers = kDefaults});
  EXPECT_EQ(named.exit_status, 0);
  const std::vector<std::string> lines = table_lines(named.eph_out);
  ASSERT_GT(lines.size(), kHeadingLines);
  EXPECT_EQ(lines[0], name);
}

TEST(FaultsEndToEnd, TenMegabyteAnswerWithoutLineEndIsInputWrongInBoundedMemory) {
  // The program's own peak memory once it has taken a short answer, and once
  // it has taken 10 MiB, each without a line end.
  const RunOutput short_answer =
      run_mpeph({.els_in = ceres(), .answers = "1990", .answers_then_peak_memory = true});
  const RunOutput out = run_mpeph({.els_in = ceres(),
                                   .answers = std::string(10 * kKiB * kKiB, '1'),
                                   .answers_then_peak_memory = true});
  EXPECT_EQ(out.exit_status, 1);
  EXPECT_EQ(out.console, kDatePrompts + "\nInput wrong\r\n" + kStopText);
  EXPECT_EQ(out.eph_out, std::optional<std::string>(kCtrlZ));
  ASSERT_GT(short_answer.waiting_peak_kb, 0);
  EXPECT_LT(out.waiting_peak_kb, short_answer.waiting_peak_kb + 2 * kKiB)
      << "the answer was held in memory";
}

TEST(FaultsEndToEnd, TinyStepOverALongSpanRunsInConstantMemory) {
  // The same endless table stopped after 1 MiB and after 32 MiB of console.
  // A program that kept its rows would need 31 MiB more for the longer run;
  // the bound of 16 MiB leaves room for the sanitizers' own fixed overhead.  (Under
  // AddressSanitizer freed blocks are held back in a quarantine that grows
  // with every allocation; it is turned off so that only live memory counts.)
  auto stopped_after = [](std::size_t bytes) {
    return run_mpeph({.els_in = ceres(),
                      .answers = kEndlessTable,
                      .environment = {"ASAN_OPTIONS=quarantine_size_mb=0"},
                      .signal = SignalAfter{SIGTERM, bytes}});
  };
  const RunOutput short_run = stopped_after(kKiB * kKiB);
  const RunOutput long_run = stopped_after(32 * kKiB * kKiB);
  EXPECT_EQ(short_run.exit_status, 143);
  EXPECT_EQ(long_run.exit_status, 143);
  ASSERT_TRUE(long_run.eph_out.has_value());
  EXPECT_GT(long_run.eph_out->size(), 32 * kKiB * kKiB);
  EXPECT_LT(long_run.max_rss_kb, short_run.max_rss_kb + 16 * kKiB);
}

// A table of ten million rows: its last row is dated the final date and
// holds the place of that date, as the table of that date alone gives it
// (a sum of ten million steps would have drifted by seconds, which Apophis
// shows near the Earth).  About a minute; ten under the sanitizers, where
// it is left out.
TEST(FaultsEndToEnd, TenMillionRowsEndOnTheFinalDatesPlace) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "ten million rows take ten minutes under the sanitizers";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "ten million rows take ten minutes under the sanitizers";
#endif
#endif
  std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-rows-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string command = "cd '" + dir.string() + "' && '" +
                              std::filesystem::absolute(mpeph_binary()).string() +
                              "' --elements '" + source_path("examples/99942_apophis_2029.ELS.IN") +
                              "' --output /dev/null --ut --from ";
  const auto last_lines = [&](const std::string& dates, const std::string& file) {
    const int raw = std::system((command + dates + " | tail -n 2 >" + file).c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << dates;
    std::ifstream in(dir / file, std::ios::binary);
    return crlf_lines(std::string((std::istreambuf_iterator<char>(in)), {}));
  };
  // 9999 days of 1000 rows each, and the final date's row.
  const std::vector<std::string> table =
      last_lines("2001-11-28 --to 2029-04-14 --step 0.001", "table");
  const std::vector<std::string> alone = last_lines("2029-04-14 --to 2029-04-14", "alone");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(table.size(), 2u);
  ASSERT_EQ(alone.size(), 2u);
  EXPECT_EQ(table[0].substr(0, 33), alone[0].substr(0, 33));
  EXPECT_EQ(table[0].substr(0, 13), "2029 04 14   ");
}

// --- Hostile runs ----------------------------------------------------------------

// A hyperbola of q = 4e-9 AU and e = 2.051 (named layout): its speed at
// infinity, k / sqrt(|a|) = 279 AU per day, is above the speed of light
// (173 AU per day), so the light time never settles.
const std::string kFasterThanLight =
    "FASTHYPER  4.16 8910 110000.00  141.94  70.51  0.07  2.0510 4.0E-9\r\n";

TEST(FaultsEndToEnd, ObjectFasterThanLightEndsAsAnOrbitFailureAfterTheHeading) {
  const RunOutput out = run_mpeph({.els_in = kFasterThanLight, .answers = "\n\n"});
  EXPECT_EQ(out.exit_status, 3);
  EXPECT_EQ(out.console, kDatePrompts + "\n" + kStepPrompts + "\n" + "FASTHYPER\r\n" + kHeader +
                             "\r\nOrbit solution failed to converge\r\n" + kStopText);
  EXPECT_EQ(out.eph_out, "FASTHYPER\r\n" + kHeader + "\r\n" + kCtrlZ);
}

// A step below the resolution of the running date (about 5e-10 day near JD
// 2.4e6) leaves it as it was: the table is then the one row of the initial
// date, the same table as a span of one day gives with the default step.
TEST(FaultsEndToEnd, StepTooSmallToMoveTheDateGivesOneRowAndTheStop) {
  const RunOutput one_row = run_mpeph({.els_in = ceres(), .answers = "1990 01 01\n1990 01 01\n\n"});
  ASSERT_EQ(one_row.exit_status, 0);
  for (const std::string& answers : {std::string("1990 01 01\n1990 01 01\n00.1E-20\n"),
                                     std::string("1990 01 01\n1990 02 01\n00.1E-20\n"),
                                     std::string("1990 01 01\n1991 01 01\n00.1E-09\n")}) {
    const RunOutput out = run_mpeph({.els_in = ceres(), .answers = answers});
    EXPECT_EQ(out.exit_status, 0) << answers;
    EXPECT_EQ(out.console, one_row.console) << answers;
    EXPECT_EQ(out.eph_out, one_row.eph_out) << answers;
  }
}

// Signals while a file is opened, read or written, where the call would
// otherwise wait for ever: the program dies of the signal at once, writes
// nothing on the console (nothing was shown), and EPH.OUT, where it was
// created, holds its Ctrl-Z alone.
TEST(FaultsEndToEnd, SignalWhileAFileWaitsEndsTheRunAtOnce) {
  struct Case {
    const char* what;
    RunInput input;
    std::optional<std::string> eph_out;
  };
  const SignalAfter term_in_open{.signal_number = SIGTERM, .waiting_in = "wait_for_partner"};
  const Case cases[] = {
      {"ELS.IN a FIFO that nobody writes to: the open waits",
       {.els_in = std::nullopt,
        .els_in_fifo = Fifo::nobody_at_the_other_end,
        .signal = term_in_open},
       std::nullopt},
      {"ELS.IN a FIFO whose writer stays silent: the read waits",
       {.els_in = std::nullopt,
        .els_in_fifo = Fifo::held_open,
        .signal = SignalAfter{.signal_number = SIGINT, .waiting_in = "pipe_read"}},
       kCtrlZ},
      {"EPH.OUT a FIFO that nobody reads: the open waits",
       {.els_in = ceres(), .eph_out_fifo = Fifo::nobody_at_the_other_end, .signal = term_in_open},
       std::nullopt},
  };
  for (const Case& c : cases) {
    RunInput input = c.input;
    input.answers = kDefaults;
    input.answers_stay_open = true;
    input.time_limit_seconds = 20;
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.signal, c.input.signal->signal_number) << c.what;
    EXPECT_EQ(out.console, "") << c.what;
    EXPECT_EQ(out.eph_out, c.eph_out) << c.what;
  }
}

// An endless line (/dev/zero, a binary file without a line end) is read to
// the unit's byte limit and no further: the element file's read fails with
// the report 1298 and a line that says why, the console's answer is one too
// long ("Input wrong"); neither runs on for ever.
TEST(FaultsEndToEnd, EndlessLineEndsItsReadWithAReport) {
  struct Case {
    const char* what;
    RunInput input;
    std::string file;  // the element file the report names
  };
  const Case cases[] = {
      {"ELS.IN a link to /dev/zero",
       {.els_in = std::nullopt, .answers = kDefaults, .els_in_link = "/dev/zero"},
       "ELS.IN"},
      {"--elements /dev/zero",
       {.els_in = ceres(),
        .arguments = {"--elements", "/dev/zero", "--from", "1990-01-01", "--to", "1990-01-02"}},
       "/dev/zero"},
      {"ELS.IN of 3 MiB of NUL bytes",
       {.els_in = "", .answers = kDefaults, .els_in_size = 3 * kKiB * kKiB},
       "ELS.IN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunInput input = c.input;
    input.time_limit_seconds = 20;
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.signal, 0);
    EXPECT_EQ(out.exit_status, 2);
    EXPECT_NE(
        out.console.find(report_head("Operation error in file " + c.file, " 1298, Status  0003")),
        std::string::npos)
        << out.console;
    EXPECT_EQ(out.error_stream, "mpeph: cannot read the first line of " + c.file +
                                    ": no line end in its first 1048576 bytes; " + c.file +
                                    " must be a text file whose first line is the element line\n");
    EXPECT_EQ(out.eph_out, kCtrlZ);
  }
}

TEST(FaultsEndToEnd, EndlessAnswerIsOneTooLong) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-zero-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "ELS.IN", std::ios::binary) << ceres();
  const std::string command = "cd '" + dir.string() + "' && timeout 20 '" +
                              std::filesystem::absolute(mpeph_binary()).string() +
                              "' </dev/zero >console 2>errors";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1) << "124: the answer was read for ever";
  std::ifstream errors(dir / "errors");
  const std::string line((std::istreambuf_iterator<char>(errors)), {});
  EXPECT_EQ(line, "mpeph: the answer for the initial date is longer than 132 characters\n");
  std::filesystem::remove_all(dir);
}

// EPH.OUT a FIFO held open by a reader that never reads: the table fills the
// pipe and the write waits.  The signal ends the run; the pipe holds whole
// lines of the table (it cannot take the Ctrl-Z: it is full), and the
// console shows every row written and ends its last line.
TEST(FaultsEndToEnd, SignalWhileTheTableFileWaitsForItsReader) {
  const RunOutput out =
      run_mpeph({.els_in = ceres(),
                 .answers = kEndlessTable,
                 .eph_out_fifo = Fifo::held_open,
                 .signal = SignalAfter{.signal_number = SIGTERM, .waiting_in = "pipe_write"},
                 .time_limit_seconds = 20});
  EXPECT_EQ(out.signal, SIGTERM);
  ASSERT_TRUE(out.eph_out.has_value());
  const std::string& fifo = *out.eph_out;
  EXPECT_GT(fifo.size(), 60 * kKiB);
  EXPECT_EQ(fifo.find(kCtrlZ), std::string::npos);
  ASSERT_GE(fifo.size(), 2u);
  EXPECT_EQ(fifo.substr(fifo.size() - 2), "\r\n") << "a torn line";
  const std::string shown = console_table(out.console);
  EXPECT_EQ(shown.substr(0, fifo.size()), fifo);
  EXPECT_EQ(shown.substr(shown.size() - 2), "\r\n");
}

// A small tmpfs, mounted for one test and removed after it: a disk that
// fills up.  Mounting needs the right to do it (root, as in CI).
class SmallDisk {
 public:
  explicit SmallDisk(const char* size) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-disk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_not_ = std::strerror(errno);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted_) ::umount(path_.c_str());
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string why_not_;
};

// EPH.OUT on a disk of 64 KiB that the long table fills: the report 1003
// follows the rows shown, and the file is cut back to its last whole line
// (no torn row) and closed with its Ctrl-Z, which fits in the room the cut
// left.
TEST(FaultsEndToEnd, FullDiskLeavesWholeRowsAndTheCtrlZ) {
  const SmallDisk disk("64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why_not();
  const RunOutput full = run_mpeph({.els_in = ceres(), .answers = kLongTable});
  ASSERT_EQ(full.exit_status, 0);
  ASSERT_TRUE(full.eph_out.has_value());
  const std::string table = full.eph_out->substr(0, full.eph_out->size() - 1);

  const RunOutput out =
      run_mpeph({.els_in = ceres(), .answers = kLongTable, .eph_out_link = disk.file("EPH.OUT")});
  EXPECT_EQ(out.exit_status, 2);
  const std::string report =
      report_head("Device full error in file EPH.OUT", " 1003, Status  0008");
  const std::size_t at = out.console.find(report);
  ASSERT_NE(at, std::string::npos) << out.console.substr(out.console.size() - 200);
  ASSERT_TRUE(out.eph_out.has_value());
  const std::string& eph = *out.eph_out;
  constexpr std::size_t kDiskBytes = 64 * 1024;
  constexpr std::size_t kLine = kRowColumns + 2;
  // Name line (9 + 2), header and rows (75 + 2 each): as many whole lines as
  // the disk holds, then the Ctrl-Z.
  ASSERT_LE(eph.size(), kDiskBytes);
  EXPECT_GT(eph.size() + kLine, kDiskBytes);
  constexpr std::size_t kNameLine = 9 + 2;
  EXPECT_EQ((eph.size() - 1 - kNameLine) % kLine, 0u) << "a torn row";
  EXPECT_EQ(eph.back(), '\x1a');
  const std::string body = eph.substr(0, eph.size() - 1);
  EXPECT_EQ(body, table.substr(0, body.size()));
  // The console showed those rows and more, up to the row that failed.
  EXPECT_EQ(console_table(out.console).substr(0, body.size()), body);
}

// A table of 584 rows: with its name line (9 + 2 bytes) and header (75 + 2)
// the file holds 45056 bytes before its Ctrl-Z, eleven pages of 4 KiB.
const std::string k584Rows = "1990 01 01\n1991 08 07\n01\n";
constexpr std::size_t k584RowsBytes = 45056;

// What a table file cut short must hold: whole lines of the full table (no
// torn row), then its one Ctrl-Z.
void expect_whole_rows_of(const std::string& eph, const std::string& full_table) {
  ASSERT_FALSE(eph.empty());
  EXPECT_EQ(eph.back(), '\x1a') << "no Ctrl-Z";
  const std::string body = eph.substr(0, eph.size() - 1);
  EXPECT_EQ(body, full_table.substr(0, body.size()));
  EXPECT_TRUE(body.empty() || body.ends_with("\r\n")) << "a torn row";
  EXPECT_EQ(body.find('\x1a'), std::string::npos);
}

// A file-size limit (a shell's `ulimit -f 20`) is a full disk for the table
// file: the run is not killed by SIGXFSZ but ends with the report 1003, and
// the file keeps its whole rows and its Ctrl-Z.  Where the limit falls
// exactly at the Ctrl-Z, the last row makes room for it; one byte more and
// the whole table fits.
TEST(FaultsEndToEnd, FileSizeLimitActsLikeAFullDisk) {
  const RunOutput long_full = run_mpeph({.els_in = ceres(), .answers = kLongTable});
  const RunOutput short_full = run_mpeph({.els_in = ceres(), .answers = k584Rows});
  ASSERT_EQ(long_full.exit_status, 0);
  ASSERT_EQ(short_full.exit_status, 0);
  ASSERT_EQ(short_full.eph_out->size(), k584RowsBytes + 1);
  // Both tables run years from the epoch of Ceres' elements (1989 October 1).
  const auto note = [](const std::string& farthest) {
    return "mpeph: note: the table reaches " + farthest +
           " days from the epoch of the elements (1989 10 01); two-body motion ignores the "
           "planets' pull (--perturbed integrates it)\n";
  };
  EXPECT_EQ(long_full.error_stream, note("1995 12 31, 2282"));
  EXPECT_EQ(short_full.error_stream, note("1991 08 07, 675"));
  constexpr std::size_t kLine = kRowColumns + 2;
  struct Case {
    const char* name;
    const std::string& answers;
    const std::string& full;  // the file as the run without a limit writes it
    const std::string& note;  // its note on standard error
    std::uint64_t limit;      // bytes
    std::size_t kept;         // bytes of the table kept before the Ctrl-Z
  };
  const std::string& long_table = *long_full.eph_out;
  const std::string& short_table = *short_full.eph_out;
  const Case cases[] = {
      {"ulimit -f 20", kLongTable, long_table, long_full.error_stream, 20 * kKiB,
       20480 - (20480 - 88) % kLine},
      {"limit just before the Ctrl-Z", k584Rows, short_table, short_full.error_stream,
       k584RowsBytes, k584RowsBytes - kLine},
      {"limit inside the last row", k584Rows, short_table, short_full.error_stream,
       k584RowsBytes - 1, k584RowsBytes - kLine},
      {"limit after the Ctrl-Z", k584Rows, short_table, short_full.error_stream, k584RowsBytes + 1,
       k584RowsBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunOutput out =
        run_mpeph({.els_in = ceres(), .answers = c.answers, .file_size_limit = c.limit});
    EXPECT_EQ(out.signal, 0);
    ASSERT_TRUE(out.eph_out.has_value());
    EXPECT_EQ(out.eph_out->size(), c.kept + 1);
    expect_whole_rows_of(*out.eph_out, c.full);
    const bool fits = c.kept + 1 == c.full.size();
    EXPECT_EQ(out.exit_status, fits ? 0 : 2);
    const std::string report =
        report_head("Device full error in file EPH.OUT", " 1003, Status  0008");
    EXPECT_EQ(out.console.find(report) != std::string::npos, !fits)
        << out.console.substr(out.console.size() - std::min<std::size_t>(out.console.size(), 300));
    if (fits) continue;
    // The line names the file's last row and how many rows the console
    // shows beyond it, not the date of the block whose write failed.
    const std::vector<std::string> kept = table_lines(out.eph_out);
    ASSERT_GT(kept.size(), kHeadingLines);
    std::string last_date = kept.back().substr(0, 13);
    last_date.erase(last_date.find_last_not_of(' ') + 1);
    std::size_t shown = 0;
    for (const std::string& line : crlf_lines(console_table(out.console))) {
      const bool row = line.size() > 13 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                       line[4] == ' ' && line[7] == ' ';
      shown += row ? 1 : 0;
    }
    EXPECT_GT(shown, kept.size() - kHeadingLines);
    EXPECT_EQ(out.error_stream,
              c.note + "mpeph: cannot write EPH.OUT: File too large; EPH.OUT keeps " +
                  std::to_string(kept.size() - kHeadingLines) + " of the " + std::to_string(shown) +
                  " rows the console shows, to the row of " + last_date + ", and its Ctrl-Z\n");
  }
}

// A disk that fills exactly at the Ctrl-Z: the 584-row table takes the
// eleven pages of a 44 KiB tmpfs to its last byte, so the Ctrl-Z finds no
// room; the last row is cut back to make room for it, and the run ends with
// the report 1003.
TEST(FaultsEndToEnd, DiskFullExactlyAtTheCtrlZKeepsTheCtrlZ) {
  const SmallDisk disk("44k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why_not();
  const RunOutput full = run_mpeph({.els_in = ceres(), .answers = k584Rows});
  ASSERT_EQ(full.exit_status, 0);
  ASSERT_EQ(full.eph_out->size(), k584RowsBytes + 1);
  const RunOutput out =
      run_mpeph({.els_in = ceres(), .answers = k584Rows, .eph_out_link = disk.file("EPH.OUT")});
  EXPECT_EQ(out.exit_status, 2);
  EXPECT_NE(
      out.console.find(report_head("Device full error in file EPH.OUT", " 1003, Status  0008")),
      std::string::npos);
  ASSERT_TRUE(out.eph_out.has_value());
  EXPECT_EQ(out.eph_out->size(), k584RowsBytes - (kRowColumns + 2) + 1);
  expect_whole_rows_of(*out.eph_out, *full.eph_out);
}

// Ctrl-C in a terminal sends SIGINT to the whole foreground process group: a
// shell script's loop of runs then stops, because the program died of the
// signal (a shell that sees its child exit with a status, even 130, takes it
// that the child handled the signal and goes on with the loop).
// (bash makes that distinction; dash dies of the SIGINT itself either way.)
TEST(FaultsEndToEnd, CtrlCStopsAShellLoopOfRuns) {
  if (!std::filesystem::exists("/bin/bash")) GTEST_SKIP() << "no /bin/bash";
  std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-loop-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "ELS.IN", std::ios::binary) << ceres();
  std::ofstream(dir / "answers", std::ios::binary) << kEndlessTable;
  const std::string binary = std::filesystem::absolute(mpeph_binary()).string();
  std::string shell = "/bin/bash";
  std::string flag = "-c";
  std::string script = "for i in 1 2 3; do \"$0\" <answers >/dev/null; echo $i >>log; done";
  std::string program = binary;
  char* argv[] = {shell.data(), flag.data(), script.data(), program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);  // a process group of its own, as a terminal job
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t shell_pid = 0;
  const int spawned = posix_spawn(&shell_pid, shell.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ASSERT_EQ(spawned, 0);
  // The first run has written its first block of rows.
  const auto started = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
    std::error_code ignored;
    if (std::filesystem::file_size(dir / "EPH.OUT", ignored) > 0 && !ignored) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(-shell_pid, SIGINT);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 2000 && !ended; ++i) {  // at most ten seconds
    ended = ::waitpid(shell_pid, &status, WNOHANG) == shell_pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!ended) {
    ::kill(-shell_pid, SIGKILL);
    ::waitpid(shell_pid, &status, 0);
  }
  EXPECT_TRUE(ended) << "the loop went on";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "shell status " << status;
  EXPECT_FALSE(std::filesystem::exists(dir / "log")) << "the loop went on to its next run";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mpeph::testing
