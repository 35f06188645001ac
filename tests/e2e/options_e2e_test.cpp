// End-to-end runs of mpeph with its options: the dates, the files, and every
// wrong command line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/run_mpeph.h"

namespace mpeph::testing {
namespace {

std::string golden(const std::string& file) { return read_source_file("tests/e2e/golden/" + file); }
std::string sample(const std::string& name) {
  return read_source_file("examples/" + name + ".ELS.IN");
}

// The console of a classic run after the step's template and the echo of
// the answer's return: what a run whose dates come from the command line
// shows.
std::string console_after_dialogue(const std::string& console) {
  const std::string step_answered = "XX.XXXXX\r\n\n";
  const std::size_t at = console.find(step_answered);
  return at == std::string::npos ? std::string() : console.substr(at + step_answered.size());
}

// The golden spans typed as options give the bytes the dialogue gave.
TEST(OptionsEndToEnd, DatesOnTheCommandLineGiveTheTableOfTheDialogue) {
  struct Case {
    const char* golden;
    const char* elements;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"ceres_default", "01_ceres", {"--from", "1989-10-01", "--to", "1990-03-10"}},
      {"ceres_span",
       "01_ceres",
       {"--from", "1990-01-01", "--to", "1990-02-15.5", "--step", "5.25"}},
      {"eros_span", "06_eros", {"--from=1990-01-01", "--to=1990-03-01T00:00", "--step=4.5"}},
      {"austin_span",
       "16_austin_parabolic",
       {"--step", "60h", "--to", "1990-05-20", "--from", "1990-03-20"}},
      {"vesta_span",
       "04_vesta_named",
       {"--from", "1990-11-01", "--to", "1991-01-10T00:00:00", "--step", "7", "--equinox", "1950"}},
  };
  for (const Case& c : cases) {
    const RunOutput out = run_mpeph({.els_in = sample(c.elements), .arguments = c.arguments});
    EXPECT_EQ(out.exit_status, 0) << c.golden;
    EXPECT_TRUE(out.error_stream.empty()) << c.golden << ": " << out.error_stream;
    EXPECT_EQ(out.eph_out, golden(std::string(c.golden) + ".EPH.OUT")) << c.golden;
    const std::string expected = console_after_dialogue(golden(std::string(c.golden) + ".console"));
    ASSERT_FALSE(expected.empty()) << c.golden;
    EXPECT_EQ(out.console, expected) << c.golden;
  }
}

// The element line from a named file or from standard input, the table into
// a named file: the same bytes as ELS.IN and EPH.OUT give; the classic files
// are not touched.
TEST(OptionsEndToEnd, ElementsAndOutputFilesTakeThePlaceOfTheClassicOnes) {
  const std::string eph_out = golden("ceres_default.EPH.OUT");
  const std::string ceres = sample("01_ceres");
  const std::vector<std::string> dates = {"--from", "1989-10-01", "--to", "1990-03-10"};
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string standard_input;
    const char* table_file;
  };
  const std::vector<Case> cases = {
      {"named files",
       {"--elements", "sub/ceres.txt", "--output", "ceres table.out"},
       "",
       "ceres table.out"},
      {"elements from standard input", {"--elements", "-", "--output", "t.out"}, ceres, "t.out"},
      {"standard input, no line end",
       {"--elements=-"},
       ceres.substr(0, ceres.find_first_of("\r\n")),
       "EPH.OUT"},
      {"a name the classic files' rule would change",
       {"--elements", "sub/ceres.txt", "--output", "eph.out"},
       "",
       "eph.out"},
  };
  for (const Case& c : cases) {
    RunInput input{.els_in = "not this line\r\n", .answers = c.standard_input};
    input.arguments = c.arguments;
    input.arguments.insert(input.arguments.end(), dates.begin(), dates.end());
    input.other_files = {{"sub/ceres.txt", ceres}, {"EPH.OUT", "an earlier table\r\n"}};
    input.collect_files = true;
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.exit_status, 0) << c.what << ": " << out.console << out.error_stream;
    EXPECT_EQ(out.files.at("ELS.IN"), "not this line\r\n") << c.what;
    ASSERT_EQ(out.files.count(c.table_file), 1u) << c.what;
    EXPECT_EQ(out.files.at(c.table_file), eph_out) << c.what;
    if (std::string(c.table_file) != "EPH.OUT") {
      EXPECT_EQ(out.files.at("EPH.OUT"), "an earlier table\r\n") << c.what;
    }
  }
}

// The files the options name are opened as the classic ones are: one that
// cannot be read or created gets the same report, naming the path as given.
TEST(OptionsEndToEnd, NamedFilesThatCannotBeOpenedGetTheUnitsReports) {
  const std::vector<std::string> dates = {"--from", "1989-10-01", "--to", "1989-10-01"};
  struct Case {
    std::vector<std::string> arguments;
    std::string report;
  };
  const std::vector<Case> cases = {
      {{"--elements", "missing.txt"},
       "\r\n? Error: File not found error in file missing.txt\r\n  Error Code 1004, Status  000A"},
      {{"--elements", "sub"},
       "\r\n? Error: File not found error in file sub\r\n  Error Code 1004, Status  000A"},
      {{"--output", "sub"},
       "\r\n? Error: Device full error in file sub\r\n  Error Code 1003, Status  0008"},
      {{"--output", "no/such/folder/t.out"},
       "\r\n? Error: Device full error in file no/such/folder/t.out\r\n"
       "  Error Code 1003, Status  0008"},
  };
  for (const Case& c : cases) {
    RunInput input{.els_in = sample("01_ceres"), .arguments = c.arguments};
    input.arguments.insert(input.arguments.end(), dates.begin(), dates.end());
    input.other_files = {{"sub/x", ""}};
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.exit_status, 2) << c.report;
    EXPECT_EQ(out.console.rfind(c.report, 0), 0u) << out.console;
    EXPECT_FALSE(out.eph_out.has_value()) << c.report;
  }
}

// A named table file that is the element file itself (or the standard input
// the element line comes from) is never emptied: the run ends before
// anything is written, as for an EPH.OUT that is ELS.IN.
TEST(OptionsEndToEnd, TheTableFileIsNeverTheElementFile) {
  const std::string ceres = sample("01_ceres");
  const std::vector<std::string> dates = {"--from", "1989-10-01", "--to", "1989-10-01"};
  struct Case {
    std::vector<std::string> arguments;
    std::string standard_input;
    std::string kept;  // the file that must keep its bytes
  };
  const std::vector<Case> cases = {
      {{"--elements", "x.txt", "--output", "x.txt"}, "", "x.txt"},
      {{"--elements", "x.txt", "--output", "./sub/../x.txt"}, "", "x.txt"},
      {{"--output", "ELS.IN"}, "", "ELS.IN"},
      {{"--elements", "-", "--output", ".stdin"}, ceres, ".stdin"},
  };
  for (const Case& c : cases) {
    RunInput input{.els_in = ceres, .answers = c.standard_input, .arguments = c.arguments};
    input.arguments.insert(input.arguments.end(), dates.begin(), dates.end());
    input.other_files = {{"x.txt", ceres}, {"sub/y", ""}};
    input.collect_files = true;
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.exit_status, 2) << c.kept;
    // The test's own .stdin is not collected; the others keep their bytes.
    if (c.kept != ".stdin") {
      EXPECT_EQ(out.files.at(c.kept), ceres) << c.kept;
    }
    EXPECT_NE(out.console.find("Error Code 1003"), std::string::npos) << out.console;
    EXPECT_NE(out.error_stream.find("the same file"), std::string::npos) << out.error_stream;
    EXPECT_FALSE(out.eph_out.has_value()) << c.kept;
  }
}

// A wrong command line: one line on standard error that names what is wrong,
// exit status 2, nothing on the console, and no file touched (neither the
// classic files nor those the options name).
TEST(OptionsEndToEnd, EveryWrongCommandLineIsOneLineAndTouchesNoFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;  // a text the line must hold
  };
  const std::vector<Case> cases = {
      {{"--from", "2025-01-01"}, "--from needs --to"},
      {{"--to", "2025-01-01"}, "--to needs --from"},
      {{"--step", "5"}, "--step needs --from and --to"},
      {{"--from", "2025-01-01", "--to", "2025-02-01", "--from", "2025-01-02"},
       "--from given twice"},
      {{"--output", "T.OUT", "--output", "U.OUT"}, "--output given twice"},
      {{"--from", "2025-02-29", "--to", "2025-03-01"}, "\"2025-02-29\": not a date"},
      {{"--from", "1582-10-10", "--to", "1583-01-01"}, "\"1582-10-10\": not a date"},
      {{"--from", "2025-01-01", "--to", "2025-1-31"}, "\"2025-1-31\": not a date"},
      {{"--from", "2025-03-01", "--to", "2025-02-01"}, "\"2025-03-01\" is after --to"},
      {{"--from", "2025-01-01", "--to", "2025-02-01", "--step", "0"}, "--step \"0\""},
      {{"--from", "2025-01-01", "--to", "2025-02-01", "--step", "1d"}, "--step \"1d\""},
      {{"--from", "1900-01-01", "--to", "2100-01-01", "--step", "1m"}, "more than 10000000 rows"},
      {{"--equinox", "2050"}, "--equinox \"2050\""},
      {{"--equinox"}, "--equinox needs a value"},
      {{"--site", "52.5"}, "--site \"52.5\""},
      {{"--site", "52.5,13.4,", "--ut"}, "--site \"52.5,13.4,\""},
      {{"--ut", "--ut"}, "--ut given twice"},
      {{"--ut=1"}, "--ut takes no value"},
      {{"--elements", "-"}, "--elements - reads the element line from standard input"},
      {{"--elements", "--from", "2025-01-01"}, "--elements needs a value"},
      {{"--output", "-", "--from", "2025-01-01", "--to", "2025-01-02"}, "--output \"-\""},
      {{"--output", ""}, "--output \"\": not a file name"},
      {{"--from", "2025-01-01", "--to", "2025-01-02", "T.OUT"}, "unexpected argument \"T.OUT\""},
      {{"--ut", "--version"}, "unexpected argument \"--version\""},
      {{"--help", "--ut"}, "unexpected argument \"--ut\""},
      {{"-ut"}, "unexpected argument \"-ut\""},
  };
  for (const Case& c : cases) {
    RunInput input{.els_in = sample("01_ceres"), .answers = "\n\n\n", .arguments = c.arguments};
    input.other_files = {{"T.OUT", "kept\r\n"}};
    input.collect_files = true;
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.exit_status, 2) << c.named;
    EXPECT_EQ(out.error_stream.rfind("mpeph: ", 0), 0u) << out.error_stream;
    EXPECT_EQ(out.error_stream.find('\n'), out.error_stream.size() - 1) << out.error_stream;
    EXPECT_NE(out.error_stream.find(c.named), std::string::npos) << out.error_stream;
    EXPECT_TRUE(out.console.empty()) << c.named;
    const std::map<std::string, std::string> untouched = {{"ELS.IN", sample("01_ceres")},
                                                          {"T.OUT", "kept\r\n"}};
    EXPECT_EQ(out.files, untouched) << c.named;
  }
}

}  // namespace
}  // namespace mpeph::testing
