// End-to-end runs of mpeph around its two files: missing, empty, impossible
// to create.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_mpeph.h"

namespace mpeph::testing {
namespace {

// Splits a report off the console bytes: everything before its place line,
// the place line, and what follows it.
struct ReportParts {
  // Holds the whole console when no place line is found, so a failed comparison shows all the
  // output.
  std::string before;
  // Runs from "PC =" up to, but not including, its CR LF.
  std::string place;
  // Starts with the CR LF that ends the place line, so "\r\n" alone means that nothing follows the
  // report.
  std::string after;
};

// Cutting out the place line lets the tests compare the fixed text byte for byte and check the
// place line by its form alone, with is_place_line.
ReportParts split_at_place_line(const std::string& console) {
  const std::size_t at = console.find("PC =");
  if (at == std::string::npos) return {console, "", ""};
  const std::size_t end = console.find("\r\n", at);
  return {console.substr(0, at), console.substr(at, end - at), console.substr(end)};
}

TEST(UnitsEndToEnd, MissingElementFileGivesTheFileNotFoundReportAndNoTableFile) {
  const RunOutput out = run_mpeph({.els_in = std::nullopt, .answers = "\n\n\n"});
  const ReportParts report = split_at_place_line(out.console);
  // The expected text ends in CR LF, so this also requires "PC =" to stand at the start of a line.
  EXPECT_EQ(report.before,
            "\r\n? Error: File not found error in file ELS.IN\r\n"
            "  Error Code 1004, Status  000A\r\n");
  EXPECT_TRUE(is_place_line(report.place)) << report.place;
  EXPECT_EQ(report.after, "\r\n");
  EXPECT_FALSE(out.eph_out.has_value());
  EXPECT_EQ(out.exit_status, 2);
}

// EPH.OUT is a folder here. The element line "anything" is not a usable one either, yet the report
// expected is the one about EPH.OUT.
TEST(UnitsEndToEnd, TableFileThatCannotBeCreatedGivesTheDeviceFullReport) {
  const RunOutput out =
      run_mpeph({.els_in = "anything\r\n", .answers = "\n\n\n", .eph_out_is_directory = true});
  const ReportParts report = split_at_place_line(out.console);
  EXPECT_EQ(report.before,
            "\r\n? Error: Device full error in file EPH.OUT\r\n"
            "  Error Code 1003, Status  0008\r\n");
  EXPECT_TRUE(is_place_line(report.place)) << report.place;
  EXPECT_EQ(report.after, "\r\n");
  EXPECT_EQ(out.exit_status, 2);
}

// The three contents are no bytes at all, a lone Ctrl-Z, and a Ctrl-Z with text after it; all
// count as empty, so what follows a Ctrl-Z is not read as an element line.
TEST(UnitsEndToEnd, EmptyElementFileStopsAtOnceWithOnlyTheStopText) {
  // The last literal is split because a hex escape takes every hex digit after it: "\x1a01566"
  // would be one escape too large for a char, not Ctrl-Z and five digits.
  for (const std::string& els : {std::string(), std::string("\x1a"),
                                 std::string("\x1a"
                                             "01566")}) {
    const RunOutput out = run_mpeph({.els_in = els, .answers = "\n\n\n"});
    EXPECT_EQ(out.console, "\r\nStop - Program terminated.\r\n");
    ASSERT_TRUE(out.eph_out.has_value());
    // The table file is created even without an element line, and holds nothing but Ctrl-Z.
    EXPECT_EQ(*out.eph_out, "\x1a");
    // Status 1 sets this stop apart from the error reports, which end with 2.
    EXPECT_EQ(out.exit_status, 1);
  }
}

TEST(UnitsEndToEnd, ElementFileThatIsAFolderIsNotFound) {
  RunInput input;
  input.els_in_is_directory = true;
  input.answers = "\n\n\n";
  const RunOutput out = run_mpeph(input);
  EXPECT_EQ(split_at_place_line(out.console).before,
            "\r\n? Error: File not found error in file ELS.IN\r\n"
            "  Error Code 1004, Status  000A\r\n");
  EXPECT_FALSE(out.eph_out.has_value());
  EXPECT_EQ(out.exit_status, 2);
}

// A wrong command line is told in one line on standard error that names the
// first argument not understood and points to --help; nothing is written to
// the console and no file is touched.
TEST(UnitsEndToEnd, WrongArgumentIsNamedInOneLineOnStandardErrorAndTouchesNoFile) {
  struct Case {
    std::vector<std::string> arguments;
    // The text expected between the quotes; it differs from the argument only for "two\nlines",
    // where the newline becomes "?" so that the message stays on one line.
    std::string named;
  };
  // An option is accepted only when it stands alone: after "--help" the word "extra" is named,
  // before it "stray", and a repeated "--version" is itself the unexpected argument.
  for (const Case& c : std::vector<Case>{{{"--frobnicate"}, "--frobnicate"},
                                         {{"ELS.IN"}, "ELS.IN"},
                                         {{"-"}, "-"},
                                         {{""}, ""},
                                         {{"-H"}, "-H"},
                                         {{"--help", "extra"}, "extra"},
                                         {{"stray", "--help"}, "stray"},
                                         {{"--version", "--version"}, "--version"},
                                         {{"two\nlines"}, "two?lines"}}) {
    const RunOutput out = run_mpeph({.els_in = "x\r\n", .arguments = c.arguments});
    EXPECT_EQ(out.exit_status, 2) << c.named;
    EXPECT_EQ(out.error_stream,
              "mpeph: unexpected argument \"" + c.named + "\"; see mpeph --help\n");
    EXPECT_FALSE(out.eph_out.has_value()) << c.named;
    EXPECT_TRUE(out.console.empty()) << c.named;
  }
}

TEST(UnitsEndToEnd, HelpAndVersionExitZeroAndTouchNoFile) {
  for (const char* option : {"--help", "-h"}) {
    const RunOutput help = run_mpeph({.els_in = "x\r\n", .arguments = {option}});
    EXPECT_EQ(help.exit_status, 0) << option;
    // rfind with position 0 can match only at the start, so this tests a prefix without searching
    // the rest.
    EXPECT_EQ(help.console.rfind("Usage: mpeph\n", 0), 0u) << option;
    EXPECT_NE(help.console.find("ELS.IN"), std::string::npos) << option;
    EXPECT_NE(help.console.find("Exit status"), std::string::npos) << option;
    EXPECT_TRUE(help.error_stream.empty()) << option;
    EXPECT_FALSE(help.eph_out.has_value()) << option;
  }
  const RunOutput version = run_mpeph({.els_in = "x\r\n", .arguments = {"--version"}});
  EXPECT_EQ(version.exit_status, 0);
  // Only the program name is fixed, so a new version number does not break the test.
  EXPECT_EQ(version.console.rfind("mpeph ", 0), 0u);
  EXPECT_FALSE(version.eph_out.has_value());
}

// Standard output that cannot take the usage or the version (a full device,
// a closed descriptor) is not a success: status 2 and one line that says why.
TEST(UnitsEndToEnd, HelpAndVersionThatCannotBeWrittenExitTwoWithOneLine) {
  for (const char* option : {"--help", "--version"}) {
    // The shell does the redirection to /dev/full, where writes fail for lack of space; standard
    // error is discarded, so this half checks the status alone.
    const std::string command = mpeph_binary() + " " + option + " >/dev/full 2>/dev/null";
    const int raw = std::system(command.c_str());
    // The exit status in raw has meaning only if the shell ended normally, so this must hold
    // before WEXITSTATUS is used.
    ASSERT_TRUE(WIFEXITED(raw)) << option;
    EXPECT_EQ(WEXITSTATUS(raw), 2) << option << " to /dev/full";
    const RunOutput closed =
        run_mpeph({.els_in = "x\r\n", .arguments = {option}, .console_closed = true});
    EXPECT_EQ(closed.exit_status, 2) << option << " to a closed standard output";
    // The reason after the colon is left open; only the prefix and, below, the single newline are
    // required.
    EXPECT_EQ(closed.error_stream.rfind("mpeph: cannot write to standard output: ", 0), 0u)
        << closed.error_stream;
    EXPECT_EQ(std::count(closed.error_stream.begin(), closed.error_stream.end(), '\n'), 1);
    EXPECT_FALSE(closed.eph_out.has_value()) << option;
  }
}

}  // namespace
}  // namespace mpeph::testing
