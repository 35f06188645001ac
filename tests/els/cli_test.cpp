// The executable end to end: lines in, ELS.IN lines out, messages with line
// numbers, exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "els/binaries.h"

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
  const Outcome r = run_els("--epoch 1985-06-15", kIcarus + "\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_GE(r.out.size(), 94u);
  EXPECT_EQ(r.out.substr(88, 6), "850615");
}

TEST_F(Cli, ArgumentErrorsExitWithStatusTwo) {
  EXPECT_EQ(run_els("--epoch 2005-01-01", kIcarus).status, 2);
  EXPECT_EQ(run_els("--epoch", kIcarus).status, 2);
  EXPECT_EQ(run_els("--bogus", kIcarus).status, 2);
  EXPECT_EQ(run_els("/nonexistent/elements.txt", "").status, 2);
}

TEST_F(Cli, HelpShowsAnExampleOfBothFormats) {
  const Outcome r = run_els("--help", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("01566   16.53  0.15 K25BL"), std::string::npos);
  EXPECT_NE(r.out.find("0109P         1992 12 19.8047"), std::string::npos);
}

}  // namespace
