// The executable end to end: lines in, ELS.IN lines out, messages with line
// numbers, exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "els/binaries.h"
#include "support/run_mpeph.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs mpeph-els with the arguments and the text on standard input.
Outcome run_els(const std::string& args, const std::string& input) {
  const char* bin = mpeph::els::testing::mpeph_els_bin_path();
  if (bin == nullptr) return {};
  const auto dir = std::filesystem::temp_directory_path() /
                   ("els_cli_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "in.txt", std::ios::binary) << input;
  const std::string cmd = std::string(bin) + " " + args + " < " + (dir / "in.txt").string() +
                          " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
  const int raw = std::system(cmd.c_str());
  Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
  std::filesystem::remove_all(dir);
  return r;
}

const std::string kIcarus =
    "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
    "0.88054806   1.0780378";
const std::string kBadInclination =
    "02102   16.00  0.15 K25BL 347.35567   61.49853   94.35226  264.00516  0.2993501  "
    "0.67264934   1.2900610";

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {}
};

TEST_F(Cli, BadLineIsSkippedWithItsNumberAndTheOthersStillConverted) {
  const Outcome r = run_els("", kIcarus + "\n" + kBadInclination + "\r\n" + kIcarus + "\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.out.size(), 2 * 96u);  // two 94-column lines, each with CR LF
  EXPECT_EQ(r.out.substr(94, 2), "\r\n");
  EXPECT_EQ(r.out.substr(0, 96), r.out.substr(96));
  EXPECT_NE(r.err.find("line 2: inclination (columns 60-68)"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("line 1"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("line 3"), std::string::npos) << r.err;
}

TEST_F(Cli, EpochOptionSetsTheEpochOfEveryLine) {
  for (const char* args : {"--epoch 1985-06-15", "--epoch=1985-06-15"}) {
    const Outcome r = run_els(args, kIcarus + "\n");
    EXPECT_EQ(r.status, 0) << args;
    ASSERT_GE(r.out.size(), 94u) << args;
    EXPECT_EQ(r.out.substr(88, 6), "850615") << args;
  }
}

// A bad argument: one line naming it and pointing to --help, status 2.
TEST_F(Cli, ArgumentErrorsGiveOneLineAndStatusTwo) {
  const struct {
    const char* args;
    const char* named;
  } cases[] = {
      {"--epoch 2205-01-01", "\"2205-01-01\""},
      {"--epoch=1990-02-30", "\"1990-02-30\""},
      {"--epoch", "\"--epoch\""},
      {"--bogus", "\"--bogus\""},
      {"a.txt b.txt", "\"b.txt\""},
  };
  for (const auto& c : cases) {
    const Outcome r = run_els(c.args, kIcarus);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
  const Outcome missing = run_els("/nonexistent/elements.txt", "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("/nonexistent/elements.txt"), std::string::npos);
}

TEST_F(Cli, HelpAndVersion) {
  for (const char* args : {"--help", "-h"}) {
    const Outcome r = run_els(args, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("01566   16.53  0.15 K25BL"), std::string::npos);
    EXPECT_NE(r.out.find("0109P         1992 12 19.8047"), std::string::npos);
    // What a table is worth.
    EXPECT_NE(r.out.find("osculating"), std::string::npos);
    EXPECT_TRUE(r.err.empty());
    // The text fits a terminal of 80 columns; only the two example records,
    // which are catalogue lines as published, are longer.
    std::size_t start = 0;
    while (start < r.out.size()) {
      const std::size_t end = std::min(r.out.find('\n', start), r.out.size());
      const std::string line = r.out.substr(start, end - start);
      if (line.rfind("01566 ", 0) != 0 && line.rfind("0109P ", 0) != 0) {
        EXPECT_LE(line.size(), 80u) << line;
      }
      start = end + 1;
    }
  }
  const Outcome v = run_els("--version", "");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("mpeph-els ", 0), 0u) << v.out;
}

// A published file as it is: MPCORB.DAT's text header up to its line of
// dashes and blank lines pass without a message.
TEST_F(Cli, HeaderAndBlankLinesOfAPublishedFileAreSkippedSilently) {
  const std::string header =
      "MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n"
      "\n"
      "This file contains published orbital elements for all numbered and unnumbered\n"
      "Des'n     H     G   Epoch     M        Peri.      Node       Incl.       e            n"
      "           a        Reference #Obs #Opp    Arc    rms  Perts   Computer\n"
      "-------------------------------------------------------------------------------------"
      "---------------------------------------------------------------------------------\n";
  const Outcome r = run_els("", header + kIcarus + "\r\n\n   \n" + kIcarus + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.size(), 2 * 96u);
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(Cli, RecordErrorsNameTheLineAndTheField) {
  const struct {
    const char* what;
    std::string input;
    const char* message;
  } cases[] = {
      {"short record", kIcarus.substr(0, 98) + "\n",
       "line 1: semimajor axis (columns 93-103): the line ends at column 98"},
      {"n and a disagree", kIcarus.substr(0, 80) + " 0.88154806" + kIcarus.substr(91) + "\n",
       "line 1: mean daily motion (columns 81-91): 0.88154806 disagrees"},
      {"text without a header's dashes", "not an element line\n" + kIcarus + "\n",
       "line 1: designation (columns 1-7)"},
  };
  for (const auto& c : cases) {
    const Outcome r = run_els("", c.input);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
}

TEST_F(Cli, InputWithoutARecordIsAnError) {
  for (const std::string& input : {std::string(), std::string("\n  \n"), kIcarus.substr(0, 40)}) {
    const Outcome r = run_els("", input);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("no element record in the input"), std::string::npos) << r.err;
  }
}

TEST_F(Cli, HeadingLabelIsNamedWhenItDiffersFromTheDesignation) {
  const std::string bennu =
      "A1955   20.21  0.15 K25BL 101.70412   66.22307    2.06087    6.03494  0.2037450  "
      "0.82497119   1.1259269";
  const Outcome r = run_els("", bennu + "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 5), "A1955");
  EXPECT_NE(r.err.find("the table heading shows 101955 as \"A1955\""), std::string::npos) << r.err;
}

// Two fragments of 73P as the MPC's CometEls of 2022 August 24 gives them
// (Debian's kstars-data): their two letters in columns 11-12.  Each is an
// object of its own: its own label and name in ELS.IN, picked by its
// designation from the file, shown by it in the heading, and its table that
// of its converted line.
TEST_F(Cli, FragmentsOfTwoLettersAreObjectsOfTheirOwn) {
  const std::string lines[] = {
      "0073P     bu  2022 08 24.8786  0.960384  0.666060  199.8749   70.6770   11.0695  20220824"
      "  19.0  4.0  73P-BU/Schwassmann-Wachmann                              MPEC 2022",
      "0073P     bv  2022 08 24.9551  0.974776  0.692300  199.3240   69.4536   11.2463  20220824"
      "  19.0  4.0  73P-BV/Schwassmann-Wachmann                              MPEC 2022",
  };
  const std::string file = lines[0] + "\n" + lines[1] + "\n";
  const struct {
    const char* object;
    const char* label;    // of the packed layout, and the heading mpeph shows for it
    const char* warning;  // mpeph-els's on the heading
    const char* name;     // of the named layout
  } fragments[] = {
      {"73P-BU", " 73bu", "line 1: warning: the table heading shows 73P-BU as \"73bu\"",
       "73P-BU   "},
      {"73P-BV", " 73bv", "line 2: warning: the table heading shows 73P-BV as \"73bv\"",
       "73P-BV   "},
  };
  const Outcome packed = run_els("", file);
  const Outcome named = run_els("--named", file);
  EXPECT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(named.status, 0) << named.err;
  ASSERT_EQ(packed.out.size(), 2 * 96u);
  const std::size_t named_line = named.out.find("\r\n") + 2;
  ASSERT_EQ(named.out.size(), 2 * named_line);
  const std::vector<std::string> dates = {"--from",     "2022-08-01", "--to",
                                          "2022-10-30", "--step",     "10"};
  std::vector<std::string> rows[2];
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& f = fragments[k];
    const std::string els_line = packed.out.substr(k * 96, 96);
    EXPECT_EQ(els_line.substr(0, 5), f.label) << f.object;
    EXPECT_NE(packed.err.find(f.warning), std::string::npos) << packed.err;
    EXPECT_EQ(named.out.substr(k * named_line, 9), f.name) << f.object;

    std::vector<std::string> arguments = {"--elements", "cat.txt", "--object", f.object};
    arguments.insert(arguments.end(), dates.begin(), dates.end());
    const auto picked =
        mpeph::testing::run_mpeph({.arguments = arguments, .other_files = {{"cat.txt", file}}});
    ASSERT_EQ(picked.exit_status, 0) << f.object << ": " << picked.error_stream;
    rows[k] = mpeph::testing::crlf_lines(picked.eph_out.value_or(""));
    ASSERT_GT(rows[k].size(), 2u) << f.object;
    EXPECT_EQ(rows[k].front(), f.name) << f.object;

    arguments = {"--elements", "ELS.IN"};
    arguments.insert(arguments.end(), dates.begin(), dates.end());
    const auto converted =
        mpeph::testing::run_mpeph({.arguments = arguments, .other_files = {{"ELS.IN", els_line}}});
    ASSERT_EQ(converted.exit_status, 0) << f.object << ": " << converted.error_stream;
    std::vector<std::string> converted_rows =
        mpeph::testing::crlf_lines(converted.eph_out.value_or(""));
    ASSERT_FALSE(converted_rows.empty()) << f.object;
    EXPECT_EQ(converted_rows.front(), std::string(f.label) + "    ") << f.object;
    EXPECT_EQ(std::vector<std::string>(rows[k].begin() + 1, rows[k].end()),
              std::vector<std::string>(converted_rows.begin() + 1, converted_rows.end()))
        << f.object;
  }
  EXPECT_NE(rows[0], rows[1]);
  // The whole comet is neither of its fragments.
  std::vector<std::string> arguments = {"--elements", "cat.txt", "--object", "73P"};
  arguments.insert(arguments.end(), dates.begin(), dates.end());
  const auto whole =
      mpeph::testing::run_mpeph({.arguments = arguments, .other_files = {{"cat.txt", file}}});
  EXPECT_EQ(whole.exit_status, 1);
  EXPECT_NE(whole.error_stream.find("holds no object named \"73P\""), std::string::npos)
      << whole.error_stream;
}

// Files saved by other systems' editors: a byte-order mark, CR-only line
// ends, a Ctrl-Z at the end.  Every record converted, nothing said.
TEST_F(Cli, FilesOfOtherSystemsAreReadAsTheyLook) {
  const std::string expected = run_els("", kIcarus + "\n").out;
  ASSERT_EQ(expected.size(), 96u);
  std::string header;
  for (int k = 1; k <= 250; ++k) header += "header line " + std::to_string(k) + "\n";
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"byte-order mark", "\xef\xbb\xbf" + kIcarus + "\r\n" + kIcarus + "\r\n"},
      {"CR-only line ends", kIcarus + "\r" + kIcarus + "\r"},
      {"trailing Ctrl-Z", kIcarus + "\r\n" + kIcarus + "\r\n\x1a"},
      {"a header of 250 lines", header + std::string(40, '-') + "\n" + kIcarus + "\n" + kIcarus},
  };
  for (const auto& c : cases) {
    const Outcome r = run_els("", c.input);
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, expected + expected) << c.what;
    EXPECT_TRUE(r.err.empty()) << c.what << ": " << r.err;
  }
}

// A line with a terminal's control bytes (ESC, a C1 CSI) is shown with
// them escaped: nothing but printable ASCII and the line ends on the terminal.
TEST_F(Cli, ControlBytesOfTheInputNeverReachTheTerminal) {
  const Outcome r = run_els("",
                            "\x1b]0;x\x07\x9b"
                            "2J" +
                                kIcarus.substr(8) + "\n" + kIcarus + "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"\\x1b]0;x\\x07\\x9b\""), std::string::npos) << r.err;
  EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char c) {
    return c == '\n' || (c >= 0x20 && c < 0x7f);
  })) << r.err;
}

// Standard output that fails: the usage and the version are not a success,
// and a conversion stops at the failure with one line (the bad record at the
// end of the input is never reached).
// Every message names its input: "mpeph-els: FILE: line N: what", and a
// file that cannot be read is told with the system's reason, status 2,
// never an abort.
TEST_F(Cli, MessagesNameTheInputAndFileErrorsTheirReason) {
  const char* bin = mpeph::els::testing::mpeph_els_bin_path();
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("els_cli_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const std::string elements = (dir / "elements.txt").string();
  std::ofstream(elements, std::ios::binary) << kIcarus << "\n" << kBadInclination << "\n";
  struct Case {
    std::string args;  // the command line after the program, with its redirections
    int status;
    std::string err;  // the one line on standard error, or how it begins
  };
  const std::string missing = (dir / "missing.txt").string();
  const std::string folder = dir.string();
  const Case cases[] = {
      {elements, 1, "mpeph-els: " + elements + ": line 2: inclination (columns 60-68): "},
      {"< " + elements, 1, "mpeph-els: standard input: line 2: inclination (columns 60-68): "},
      {missing, 2, "mpeph-els: " + missing + ": cannot open: " + std::strerror(ENOENT) + "\n"},
      {folder, 2, "mpeph-els: " + folder + ": cannot read: " + std::strerror(EISDIR) + "\n"},
      {"< " + folder, 2,
       "mpeph-els: standard input: cannot read: " + std::string(std::strerror(EISDIR)) + "\n"},
      // Its reads fail at once: no line to convert, and no other message.
      {"/proc/self/mem", 2,
       "mpeph-els: /proc/self/mem: cannot read: " + std::string(std::strerror(EIO)) + "\n"},
  };
  for (const Case& c : cases) {
    const std::string err = (dir / "err.txt").string();
    const int raw =
        std::system((std::string(bin) + " " + c.args + " > /dev/null 2> " + err).c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << c.args;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
    const std::string told = slurp(err);
    EXPECT_TRUE(told.starts_with(c.err)) << c.args << ": " << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << c.args << ": " << told;
  }
  std::filesystem::remove_all(dir);
}

// /dev/zero is one endless line: read to the byte limit, told, status 1.
TEST_F(Cli, EndlessInputEndsWithALine) {
  const char* bin = mpeph::els::testing::mpeph_els_bin_path();
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("els_cli_zero_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const std::string err = (dir / "err.txt").string();
  const int raw =
      std::system(("timeout 20 " + std::string(bin) + " /dev/zero >/dev/null 2>" + err).c_str());
  const std::string told = slurp(err);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1) << "124: read for ever";
  EXPECT_EQ(told,
            "mpeph-els: /dev/zero: line 1: no line end in its first 1048576 bytes; the input is "
            "read no further (it is not a text file)\n");
}

TEST_F(Cli, StandardOutputThatFailsEndsWithStatusTwo) {
  const char* bin = mpeph::els::testing::mpeph_els_bin_path();
  for (const char* args : {"--help", "--version"}) {
    const int raw =
        std::system((std::string(bin) + " " + args + " >/dev/full 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << args;
    EXPECT_EQ(WEXITSTATUS(raw), 2) << args;
  }
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("els_cli_full_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  std::string input;
  for (int k = 0; k < 2000; ++k) input += kIcarus + "\n";  // three blocks of output
  input += "not a record\n";
  std::ofstream(dir / "in.txt", std::ios::binary) << input;
  const std::string cmd = std::string(bin) + " " + (dir / "in.txt").string() + " >/dev/full 2>" +
                          (dir / "err.txt").string();
  const int raw = std::system(cmd.c_str());
  const std::string err = slurp(dir / "err.txt");
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(err, "mpeph-els: cannot write to standard output: " +
                     std::string(std::strerror(ENOSPC)) + "\n");
}

}  // namespace
