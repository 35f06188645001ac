// End-to-end runs of mpeph's rows for programs (--format csv and json): what
// the console and the table file hold, with the other options, and how a
// run that fails ends.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "support/sample_lines.h"

namespace mpeph::testing {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) {
      lines.push_back(text.substr(begin));
      break;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

const std::string kCsvHeader =
    "name,date_tt,jd_tt,ra_deg,dec_deg,equinox,delta_au,delta_km,r_au,elong_deg,phase_deg,v_mag,"
    "ra_rate_arcsec_min,dec_rate_arcsec_min,rate_arcsec_min,pa_deg";

// The console and the table file hold the same plain lines: LF alone, no
// Ctrl-Z, no name line, no stop text; without --from, the default dates.
TEST(RowsEndToEnd, ConsoleAndTableFileHoldTheSamePlainLines) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::size_t rows;
    std::string first_line_starts;
    bool csv = true;
  };
  const std::vector<Case> cases = {
      {"csv, default dates", {"--format", "csv"}, 17, kCsvHeader},
      {"json, default dates", {"--format=json"}, 17, "{\"name\":\"00001\",\"date_tt\":", false},
      {"csv, dates, UT, J2000",
       {"--format", "csv", "--from", "1989-10-01", "--to", "1989-10-03T12:00", "--step", "6h",
        "--ut", "--equinox", "2000"},
       11,
       "name,date_ut,jd_ut,ra_deg"},
      {"json, site",
       {"--format", "json", "--from", "1989-10-01", "--to", "1989-10-02", "--site",
        "-33.934,18.477,20", "--step", "1"},
       2,
       "{\"name\":\"00001\",\"date_ut\":\"1989-10-01T00:00:00.000\",\"jd_ut\":2447800.5,",
       false},
  };
  for (const Case& c : cases) {
    const RunOutput out = run_mpeph({.els_in = sample_file("01_ceres"), .arguments = c.arguments});
    EXPECT_EQ(out.exit_status, 0) << c.what << ": " << out.error_stream;
    EXPECT_TRUE(out.error_stream.empty()) << c.what << ": " << out.error_stream;
    ASSERT_TRUE(out.eph_out.has_value()) << c.what;
    EXPECT_EQ(*out.eph_out, out.console) << c.what;
    EXPECT_EQ(out.console.find_first_of("\r\x1a"), std::string::npos) << c.what;
    ASSERT_FALSE(out.console.empty()) << c.what;
    EXPECT_EQ(out.console.back(), '\n') << c.what;
    const std::vector<std::string> lines = lines_of(out.console);
    EXPECT_EQ(lines.size(), c.rows + (c.csv ? 1 : 0)) << c.what;
    EXPECT_EQ(lines[0].rfind(c.first_line_starts, 0), 0u) << c.what << ": " << lines[0];
  }
}

// --output takes the rows, --elements - gives the element line, and the
// classic files stay as they were.
TEST(RowsEndToEnd, OutputAndElementsFromStandardInputCombine) {
  RunInput input{.els_in = "not this line\r\n", .answers = sample_file("01_ceres")};
  input.arguments = {"--format", "csv",    "--elements", "-",    "--output",
                     "rows.csv", "--from", "1990-01-01", "--to", "1990-01-31"};
  input.other_files = {{"EPH.OUT", "an earlier table\r\n"}};
  input.collect_files = true;
  const RunOutput out = run_mpeph(input);
  EXPECT_EQ(out.exit_status, 0) << out.error_stream;
  EXPECT_EQ(out.files.at("EPH.OUT"), "an earlier table\r\n");
  ASSERT_EQ(out.files.count("rows.csv"), 1u);
  EXPECT_EQ(out.files.at("rows.csv"), out.console);
  const std::vector<std::string> lines = lines_of(out.console);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], kCsvHeader);
  EXPECT_EQ(lines[1].rfind("00001,1990-01-01T00:00:00.000,2447892.5,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[4].rfind("00001,1990-01-31T00:00:00.000,2447922.5,", 0), 0u) << lines[4];
}

// A run that fails keeps standard output to the data: the line on standard
// error tells what happened, the status is the classic run's.
TEST(RowsEndToEnd, AFailedRunWritesNoConsoleTextIntoTheData) {
  struct Case {
    const char* what;
    std::string els_in;
    std::vector<std::string> arguments;
    int status;
  };
  const std::vector<Case> cases = {
      {"empty element file", "", {"--format", "csv"}, 1},
      {"a field out of range",
       with_columns(sample_file("01_ceres"), 50, "3.00000000"),
       {"--format", "json"},
       1},
      {"missing element file", "", {"--format", "csv", "--elements", "missing.txt"}, 2},
  };
  for (const Case& c : cases) {
    RunInput input{.els_in = c.els_in, .arguments = c.arguments};
    const RunOutput out = run_mpeph(input);
    EXPECT_EQ(out.exit_status, c.status) << c.what << ": " << out.error_stream;
    EXPECT_EQ(out.console, "") << c.what;
    EXPECT_EQ(out.error_stream.rfind("mpeph: ", 0), 0u) << c.what << ": " << out.error_stream;
    EXPECT_EQ(out.error_stream.find('\n'), out.error_stream.size() - 1) << c.what;
  }
}

// A table file that cannot take more (here a file-size limit) keeps whole
// lines and no Ctrl-Z; the line on standard error counts the rows it keeps
// against those of the console, which shows the rows up to the write that
// failed, and no report.
TEST(RowsEndToEnd, AFullTableFileKeepsWholeLines) {
  const RunOutput out = run_mpeph({.els_in = sample_file("01_ceres"),
                                   .arguments = {"--format", "csv", "--from", "1990-01-01", "--to",
                                                 "1990-03-01", "--step", "1h"},
                                   .file_size_limit = 20 * 1024});
  EXPECT_EQ(out.exit_status, 2);
  ASSERT_TRUE(out.eph_out.has_value());
  const std::string& file = *out.eph_out;
  ASSERT_FALSE(file.empty());
  EXPECT_LE(file.size(), 20u * 1024u);
  EXPECT_EQ(file.back(), '\n');
  EXPECT_EQ(file.find('\x1a'), std::string::npos);
  EXPECT_EQ(out.console.rfind(file, 0), 0u) << "the file is the start of the console's lines";
  const std::size_t kept = lines_of(file).size() - 1;
  const std::size_t shown = lines_of(out.console).size() - 1;
  EXPECT_GT(shown, kept);
  EXPECT_EQ(out.console.find("Error"), std::string::npos);
  EXPECT_EQ(out.error_stream, "mpeph: cannot write EPH.OUT: File too large; EPH.OUT keeps " +
                                  std::to_string(kept) + " of the " + std::to_string(shown) +
                                  " rows the console shows\n");
}

// A signal ends a run of rows for programs as it ends a printed table: the
// program dies of it, the table file holds every line the console shows, no
// Ctrl-Z, and standard error says so.
TEST(RowsEndToEnd, ASignalKeepsTheLinesShownInTheTableFile) {
  const RunOutput out = run_mpeph({.els_in = sample_file("01_ceres"),
                                   .arguments = {"--format", "csv", "--from", "1990-01-01", "--to",
                                                 "1990-04-01", "--step", "1m"},
                                   .signal = SignalAfter{SIGTERM, 64 * 1024}});
  EXPECT_EQ(out.signal, SIGTERM);
  EXPECT_EQ(out.exit_status, 128 + SIGTERM);
  ASSERT_TRUE(out.eph_out.has_value());
  EXPECT_EQ(*out.eph_out, out.console);
  ASSERT_FALSE(out.console.empty());
  EXPECT_EQ(out.console.back(), '\n');
  EXPECT_GT(lines_of(out.console).size(), 100u);
  EXPECT_EQ(out.error_stream,
            "mpeph: ended by SIGTERM (termination); EPH.OUT keeps the lines written\n");
}

// --format text is the printed table, byte for byte that of no --format.
TEST(RowsEndToEnd, FormatTextIsTheClassicTable) {
  const std::vector<std::string> dates = {"--from", "1989-10-01", "--to", "1990-03-10"};
  std::vector<std::string> with_text = dates;
  with_text.insert(with_text.end(), {"--format", "text"});
  const RunOutput classic = run_mpeph({.els_in = sample_file("01_ceres"), .arguments = dates});
  const RunOutput text = run_mpeph({.els_in = sample_file("01_ceres"), .arguments = with_text});
  EXPECT_EQ(text.exit_status, 0);
  EXPECT_EQ(text.console, classic.console);
  EXPECT_EQ(text.eph_out, classic.eph_out);
  ASSERT_TRUE(text.eph_out.has_value());
  EXPECT_EQ(text.eph_out->back(), '\x1a');
}

}  // namespace
}  // namespace mpeph::testing
