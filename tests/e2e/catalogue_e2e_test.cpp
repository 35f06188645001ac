// End-to-end runs of mpeph on catalogue lines under --elements: a line of
// MPCORB.DAT or CometEls.txt as published, a whole file with its header and
// many objects picked by --object, and the refusals, each one line on
// standard error after "Input wrong".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_mpeph.h"
#include "support/sample_lines.h"

namespace mpeph::testing {
namespace {

// MPCORB.DAT lines as published (the fields between the semimajor axis and
// the readable designation left blank), and Hale-Bopp's CometEls line.
const std::string& kIcarusFields = kIcarusMpcorbLine;
const std::string kIcarus = with_columns(kIcarusFields, 167, "(1566) Icarus");
const std::string kTantalus = with_columns(
    "02102   16.00  0.15 K25BL 347.35567   61.49853   94.35226   64.00516  0.2993501  "
    "0.67264934   1.2900610",
    167, "(2102) Tantalus");
const std::string& kHaleBopp = kHaleBoppCometElsLine;

// The start of MPCORB.DAT, to its row of dashes.
const std::string kMpcorbHeader =
    "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n"
    "\n"
    "This file contains published orbital elements for all numbered and unnumbered\n"
    "multi-opposition minor planets for which it is possible to make reasonable predictions.\n"
    "\n"
    "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e            n   "
    "        a        Reference #Obs #Opp    Arc    rms  Perts   Computer\n"
    "\n" +
    std::string(160, '-') + "\n";

const std::vector<std::string> kIcarusDates = {"--from",     "2025-11-01", "--to",
                                               "2025-12-01", "--step",     "5"};
const std::vector<std::string> kHaleBoppDates = {"--from",     "1997-03-01", "--to",
                                                 "1997-05-01", "--step",     "10"};

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

RunOutput run_catalogue(const std::string& file, const std::vector<std::string>& arguments) {
  return run_mpeph({.arguments = with({"--elements", "cat.txt"}, arguments),
                    .other_files = {{"cat.txt", file}}});
}

// The table's rows, without the name line.
std::vector<std::string> rows_of(const RunOutput& out) {
  std::vector<std::string> lines = crlf_lines(out.eph_out.value_or(""));
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// The README's pipeline tables of Icarus and Hale-Bopp come from the ELS.IN
// lines mpeph-els writes (epochs moved by two-body motion to 1999 and 1997):
// the catalogue lines taken at their own epochs give the same printed rows,
// and the heading shows the designation.
TEST(CatalogueEndToEnd, ALineAtItsOwnEpochGivesTheRowsOfItsConvertedLine) {
  const struct {
    const char* what;
    std::string line;
    std::string els_line;  // as mpeph-els writes it
    std::vector<std::string> dates;
    const char* heading;
    std::string note;  // on standard error
  } cases[] = {
      {"Icarus", kIcarus,
       "0156616.53.069660898 31.421396 87.26952122.803538 .82700570 .880548112 1.0780378*  .15  "
       "990902",
       kIcarusDates, "1566     ", ""},
      {"Hale-Bopp", kHaleBopp,
       "95O1 -2.00.353400000130.420115282.06281389.272209 .99497200 .000000000 -.8906620* 4.00  "
       "970330",
       kHaleBoppDates, "C/1995 O1",
       // Its elements are of 2022: the table is 25 years from them.
       "mpeph: note: the table reaches 1997 03 01, 9307 days from the epoch of the elements "
       "(2022 08 24); two-body motion ignores the planets' pull (--perturbed integrates it)\n"},
  };
  for (const auto& c : cases) {
    const RunOutput direct = run_catalogue(c.line + "\n", c.dates);
    ASSERT_EQ(direct.exit_status, 0) << c.what << ": " << direct.error_stream;
    EXPECT_EQ(direct.error_stream, c.note) << c.what;
    const std::vector<std::string> lines = crlf_lines(direct.eph_out.value_or(""));
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(lines.front(), c.heading) << c.what;
    const RunOutput converted = run_mpeph({.arguments = with({"--elements", "ELS.IN"}, c.dates),
                                           .other_files = {{"ELS.IN", c.els_line + "\r\n"}}});
    ASSERT_EQ(converted.exit_status, 0) << c.what << ": " << converted.error_stream;
    EXPECT_TRUE(converted.error_stream.empty()) << c.what << ": " << converted.error_stream;
    EXPECT_EQ(rows_of(direct), rows_of(converted)) << c.what;
  }
}

// A file as published, header and all, or with a few of its lines: each way
// of naming the object gives its table.
TEST(CatalogueEndToEnd, AnObjectIsPickedFromAFileAsPublished) {
  const RunOutput alone = run_catalogue(kIcarus + "\n", kIcarusDates);
  ASSERT_EQ(alone.exit_status, 0) << alone.error_stream;
  const std::string whole = kMpcorbHeader + kTantalus + "\n" + kIcarus + "\n\n" + kHaleBopp + "\n";
  const struct {
    const char* what;
    std::string file;
    const char* object;  // nullptr: no --object
  } cases[] = {
      {"the packed designation", whole, "01566"},
      {"the number", whole, "1566"},
      {"the number in parentheses", whole, "(1566)"},
      {"the name", whole, "Icarus"},
      {"the name in other letters", whole, "ICARUS"},
      {"the readable designation", whole, "(1566) Icarus"},
      {"line ends of a DOS file", kMpcorbHeader + kTantalus + "\r\n" + kIcarus + "\r\n", "Icarus"},
      {"a byte-order mark and blank lines", "\xef\xbb\xbf\n\n" + kIcarus + "\n\n", nullptr},
      {"a header without its dashes", "Lines of today's MPCORB.DAT\n" + kIcarus + "\n", nullptr},
      {"a line cut after its semimajor axis", kIcarusFields + "\n", "1566"},
      {"no line end at the end", kIcarus, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = kIcarusDates;
    if (c.object != nullptr) arguments = with(kIcarusDates, {"--object", c.object});
    const RunOutput out = run_catalogue(c.file, arguments);
    EXPECT_EQ(out.exit_status, 0) << c.what << ": " << out.error_stream;
    EXPECT_TRUE(out.error_stream.empty()) << c.what << ": " << out.error_stream;
    EXPECT_EQ(out.eph_out, alone.eph_out) << c.what;
    EXPECT_EQ(out.console, alone.console) << c.what;
  }
  // The comet of the same file, by its name.
  const RunOutput comet = run_catalogue(whole, with(kHaleBoppDates, {"--object", "Hale-Bopp"}));
  EXPECT_EQ(comet.exit_status, 0) << comet.error_stream;
  EXPECT_EQ(comet.eph_out, run_catalogue(kHaleBopp + "\n", kHaleBoppDates).eph_out);
}

// What a catalogue cannot give: each is "Input wrong" on the console, status
// 1, and one line on standard error naming the file, the line and what is
// wrong with it; no table is written.
TEST(CatalogueEndToEnd, WhatACatalogueCannotGiveIsOneLineAfterInputWrong) {
  const std::string two = kIcarus + "\n" + kTantalus + "\n";
  const struct {
    const char* what;
    std::string file;
    const char* object;
    const char* words;
  } cases[] = {
      {"two objects and no --object", two, nullptr,
       "mpeph: cat.txt holds more than one object: line 1 (\"(1566) Icarus\") and line 2 "
       "(\"(2102) Tantalus\"); name the object with --object"},
      {"an object it does not hold", two, "Ceres",
       "mpeph: cat.txt holds no object named \"Ceres\" (2 catalogue lines read)\n"},
      {"a header and no line", kMpcorbHeader, nullptr,
       "mpeph: cat.txt holds no line of an MPC catalogue (MPCORB.DAT or CometEls.txt) after its "
       "header\n"},
      {"a field of the object's line",
       kMpcorbHeader + kTantalus + "\n" + with_columns(kIcarus, 71, "1.2270057") + "\n", "Icarus",
       "mpeph: cat.txt line 10, eccentricity (columns 71-79): must lie in 0 to 1 (not included) in "
       "this format: 1.2270057\n"},
      {"an orbit two-body motion does not take", with_columns(kHaleBopp, 42, "3.356636"), nullptr,
       "mpeph: cat.txt line 1, eccentricity (columns 42-49): \"3.356636\": mpeph accepts e < 3 "
       "only\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = kIcarusDates;
    if (c.object != nullptr) arguments = with(kIcarusDates, {"--object", c.object});
    const RunOutput out = run_catalogue(c.file, arguments);
    EXPECT_EQ(out.exit_status, 1) << c.what;
    EXPECT_EQ(out.console, "Input wrong\r\n" + kStopText) << c.what;
    EXPECT_EQ(out.error_stream.rfind(c.words, 0), 0u) << c.what << ": " << out.error_stream;
    EXPECT_EQ(std::count(out.error_stream.begin(), out.error_stream.end(), '\n'), 1) << c.what;
  }
}

// An ELS.IN line named by --elements is still read as ELS.IN is: its reports
// and hints are those of the program without options, for the same line.
TEST(CatalogueEndToEnd, AnElsLineUnderElementsKeepsItsReports) {
  const std::string ceres = sample_line("01_ceres");
  const std::string lines[] = {
      with_columns(ceres, 50, "3.0000000"),           // e out of range
      with_columns(ceres, 11, "xx"),                  // a field that is no number
      "",                                             // a blank first line
      sample_line("04_vesta_named").substr(1) + " ",  // a named line shifted by a column
  };
  for (const std::string& line : lines) {
    const RunOutput classic = run_mpeph({.els_in = line + "\r\n", .answers = "\n\n"});
    const RunOutput named = run_mpeph(
        {.els_in = line + "\r\n", .arguments = with({"--elements", "ELS.IN"}, kIcarusDates)});
    ASSERT_NE(classic.exit_status, 0) << line;
    EXPECT_EQ(named.exit_status, classic.exit_status) << line;
    EXPECT_EQ(named.error_stream, classic.error_stream) << line;
    EXPECT_EQ(named.console, classic.console) << line;
  }
}

TEST(CatalogueEndToEnd, ObjectNeedsElements) {
  const RunOutput out =
      run_mpeph({.els_in = sample_file("01_ceres"), .arguments = {"--object", "Ceres"}});
  EXPECT_EQ(out.exit_status, 2);
  EXPECT_EQ(out.error_stream.rfind("mpeph: --object needs --elements FILE", 0), 0u)
      << out.error_stream;
  const RunOutput blank = run_catalogue(kIcarus, with(kIcarusDates, {"--object", " "}));
  EXPECT_EQ(blank.exit_status, 2);
  EXPECT_NE(blank.error_stream.find("not a name"), std::string::npos) << blank.error_stream;
}

}  // namespace
}  // namespace mpeph::testing
