// End-to-end runs of mpeph with its options: the dates, the files, and every
// wrong command line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "time/calendar.h"
#include "time/delta_t.h"

namespace mpeph::testing {
namespace {

std::string golden(const std::string& file) { return read_source_file("tests/e2e/golden/" + file); }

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
    const RunOutput out = run_mpeph({.els_in = sample_file(c.elements), .arguments = c.arguments});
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
  const std::string ceres = sample_file("01_ceres");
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
    RunInput input{.els_in = sample_file("01_ceres"), .arguments = c.arguments};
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
  const std::string ceres = sample_file("01_ceres");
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

// A device is never emptied, so one that is both the element file and the
// table file is no reason to refuse the run: /dev/null gives no element
// line, as an empty ELS.IN does.
TEST(OptionsEndToEnd, ADeviceMayBeBothTheElementAndTheTableFile) {
  RunInput input{.els_in = sample_file("01_ceres"),
                 .arguments = {"--elements", "/dev/null", "--output", "/dev/null", "--from",
                               "1989-10-01", "--to", "1989-10-01"}};
  const RunOutput out = run_mpeph(input);
  EXPECT_EQ(out.exit_status, 1) << out.console << out.error_stream;
  EXPECT_EQ(out.error_stream,
            "mpeph: /dev/null holds no line: it is empty, or a Ctrl-Z ends it before its first "
            "line; the element line must be the first line of /dev/null\n");
  EXPECT_FALSE(out.eph_out.has_value());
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
      {{"--from", "9999-12-31T23:59:59", "--to", "9999-12-31T23:59:59"},
       "--from \"9999-12-31T23:59:59\": its row would be dated \"**** 01 01\""},
      {{"--from", "1582-10-04T23:59:59", "--to", "1582-10-20"},
       "--from \"1582-10-04T23:59:59\": its row would be dated \"1582 10 05\""},
      {{"--from", "1582-10-04", "--to", "1582-10-20", "--step", "1m"},
       "--step \"1m\": row 1434, 1582 10 04.99514, would be dated \"1582 10 05\""},
  };
  for (const Case& c : cases) {
    RunInput input{
        .els_in = sample_file("01_ceres"), .answers = "\n\n\n", .arguments = c.arguments};
    input.other_files = {{"T.OUT", "kept\r\n"}};
    input.collect_files = true;
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.exit_status, 2) << c.named;
    EXPECT_EQ(out.error_stream.rfind("mpeph: ", 0), 0u) << out.error_stream;
    EXPECT_EQ(out.error_stream.find('\n'), out.error_stream.size() - 1) << out.error_stream;
    EXPECT_NE(out.error_stream.find(c.named), std::string::npos) << out.error_stream;
    EXPECT_TRUE(out.console.empty()) << c.named;
    const std::map<std::string, std::string> untouched = {{"ELS.IN", sample_file("01_ceres")},
                                                          {"T.OUT", "kept\r\n"}};
    EXPECT_EQ(out.files, untouched) << c.named;
  }
}

// The last row of a table given by options: dated the final date, where the
// steps reach it, and the place of that date, as a table of that date alone
// gives it.  Apophis moves degrees an hour near the Earth, so a date a few
// seconds off shows in its place.
std::string last_row(const std::vector<std::string>& arguments) {
  const RunOutput out =
      run_mpeph({.els_in = sample_file("99942_apophis_2029"), .arguments = arguments});
  EXPECT_EQ(out.exit_status, 0) << out.error_stream;
  const std::vector<std::string> lines = crlf_lines(out.eph_out.value_or(""));
  return lines.size() > 2 ? lines.back() : std::string();
}

// The columns of a row's date and place, 1-33.
std::string date_and_place(const std::string& row) { return row.substr(0, 33); }

TEST(OptionsEndToEnd, EveryStepOverADayEndsOnTheFinalDateWithItsPlace) {
  const std::string alone =
      date_and_place(last_row({"--from", "2029-04-14T00:00", "--to", "2029-04-14T00:00", "--ut"}));
  ASSERT_EQ(alone.substr(0, 13), "2029 04 14   ");
  struct Case {
    const char* step;
    std::size_t rows;
  };
  for (const Case c :
       {Case{"0.1", 11}, {"1h", 25}, {"30m", 49}, {"10m", 145}, {"0.00001", 100001}}) {
    const RunOutput out = run_mpeph(
        {.els_in = sample_file("99942_apophis_2029"),
         .arguments = {"--from", "2029-04-13", "--to", "2029-04-14", "--step", c.step, "--ut"}});
    ASSERT_EQ(out.exit_status, 0) << c.step << ": " << out.error_stream;
    const std::vector<std::string> lines = crlf_lines(out.eph_out.value_or(""));
    EXPECT_EQ(lines.size(), c.rows + 2) << c.step;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(date_and_place(lines.back()), alone) << c.step;
  }
  // A step longer than the span: the one row of the initial date.
  const std::string first =
      date_and_place(last_row({"--from", "2029-04-13", "--to", "2029-04-13", "--ut"}));
  EXPECT_EQ(date_and_place(last_row({"--from", "2029-04-13", "--to", "2029-04-14", "--step",
                                     "99999999999999999999", "--ut"})),
            first);
}

// Under --ut a row at the UT date d is the row of the ET date d + Delta T:
// the dates printed are UT, everything else is that of the later instant.
// Apophis near the Earth moves degrees an hour, so the 72 s of Delta T show
// in every place printed.
TEST(OptionsEndToEnd, UniversalTimeRowsAreTheEphemerisRowsDeltaTLater) {
  const std::string apophis = sample_file("99942_apophis_2029");
  const double first_ut = time::calendar_to_jd(2029, 4, 13.75);  // 18h UT
  for (int hour = 0; hour < 10; ++hour) {
    const double ut = first_ut + hour / 24.0;
    const time::CalendarDate date = time::jd_to_calendar(time::ut_to_tt(ut));
    char et_text[40];
    std::snprintf(et_text, sizeof et_text, "%04d-%02d-%015.12f", date.year, date.month, date.day);
    const int hours = 18 + hour;
    char ut_text[40];
    std::snprintf(ut_text, sizeof ut_text, "2029-04-%02dT%02d:00", 13 + hours / 24, hours % 24);
    const RunOutput in_ut =
        run_mpeph({.els_in = apophis, .arguments = {"--from", ut_text, "--to", ut_text, "--ut"}});
    const RunOutput in_et =
        run_mpeph({.els_in = apophis, .arguments = {"--from", et_text, "--to", et_text}});
    const RunOutput in_et_unmoved =
        run_mpeph({.els_in = apophis, .arguments = {"--from", ut_text, "--to", ut_text}});
    ASSERT_EQ(in_ut.exit_status, 0) << in_ut.error_stream;
    ASSERT_EQ(in_et.exit_status, 0) << et_text << in_et.error_stream;
    const std::vector<std::string> ut_lines = crlf_lines(*in_ut.eph_out);
    const std::vector<std::string> et_lines = crlf_lines(*in_et.eph_out);
    const std::vector<std::string> unmoved = crlf_lines(*in_et_unmoved.eph_out);
    ASSERT_EQ(ut_lines.size(), 3u);
    ASSERT_EQ(et_lines.size(), 3u);
    EXPECT_EQ(ut_lines[1].substr(8, 2), "UT");
    EXPECT_EQ(et_lines[1].substr(8, 2), "ET");
    // The date as asked, the rest from the ET instant.
    EXPECT_EQ(ut_lines[2].substr(0, 13), unmoved[2].substr(0, 13)) << ut_text;
    EXPECT_EQ(ut_lines[2].substr(13), et_lines[2].substr(13)) << ut_text << " / " << et_text;
    // And Delta T matters here: the row of the unmoved ET date is another.
    EXPECT_NE(ut_lines[2].substr(14, 20), unmoved[2].substr(14, 20)) << ut_text;
  }
}

// --site implies --ut: giving both changes nothing.
TEST(OptionsEndToEnd, SiteImpliesUniversalTime) {
  const std::string apophis = sample_file("99942_apophis_2029");
  const std::vector<std::string> dates = {"--from",           "2029-04-13T20:00", "--to",
                                          "2029-04-14T04:00", "--step",           "2h"};
  std::vector<std::string> site = dates;
  site.insert(site.end(), {"--site", "19.82,-155.47,4205"});
  std::vector<std::string> site_and_ut = site;
  site_and_ut.push_back("--ut");
  const RunOutput a = run_mpeph({.els_in = apophis, .arguments = site});
  const RunOutput b = run_mpeph({.els_in = apophis, .arguments = site_and_ut});
  ASSERT_EQ(a.exit_status, 0) << a.error_stream;
  EXPECT_EQ(a.eph_out, b.eph_out);
  EXPECT_EQ(a.console, b.console);
  EXPECT_EQ(crlf_lines(*a.eph_out).at(1).substr(8, 2), "UT");
}

// --help names every option, with its value's form.
TEST(OptionsEndToEnd, HelpDescribesEveryOption) {
  const RunOutput help = run_mpeph({.els_in = std::nullopt, .arguments = {"--help"}});
  ASSERT_EQ(help.exit_status, 0);
  for (const char* words :
       {"--elements FILE", "--output FILE", "--from DATE --to DATE [--step DAYS]",
        "YYYY-MM-DD.ddddd", "YYYY-MM-DDTHH:MM[:SS]", "--equinox 2000", "--ut",
        "--site LAT,LON[,HEIGHT]", "10000000 rows", "--perturbed"}) {
    EXPECT_NE(help.console.find(words), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace mpeph::testing
