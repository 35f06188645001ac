// The files mpeph-chart reads, as they come: missing, a folder, unreadable,
// failing while read, a FIFO, larger than can be drawn.  Each failure is one
// line "mpeph-chart: FILE: what (reason)" and a documented status, never an
// abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "chart/sky.h"
#include "chart/table.h"
#include "chart_support.h"

namespace mpeph::chart {
namespace {

using testing::chart_binary;
using testing::run_program;
using testing::ScratchFolder;
using testing::write_bytes;

std::string one_table() { return testing::table_text("X", {{.day = 1}, {.day = 2}}); }

// A file whose read fails with EIO: /proc/self/mem read from its start (no
// page is mapped at address 0).  Unlike a file without permission, this
// fails for root too.
constexpr const char* kFailsWhileRead = "/proc/self/mem";

struct Place {
  const char* what;
  // The arguments for a file at `path`, given a good table at `table`.
  std::vector<std::string> (*arguments)(const std::string& path, const std::string& table);
};

const Place kPlaces[] = {
    {"the table",
     [](const std::string& path, const std::string&) { return std::vector<std::string>{path}; }},
    {"--stars",
     [](const std::string& path, const std::string& table) {
       return std::vector<std::string>{table, "--stars", path};
     }},
    {"--constellations",
     [](const std::string& path, const std::string& table) {
       return std::vector<std::string>{table, "--stars", testing::fixture_path("stars.txt"),
                                       "--constellations", path};
     }},
};

void expect_one_line(const testing::ProcessResult& run, const std::string& start,
                     const std::string& reason, const std::string& what) {
  EXPECT_EQ(run.status, 2) << what << ": " << run.err;
  EXPECT_TRUE(run.out.empty()) << what;
  EXPECT_EQ(run.err.rfind(start, 0), 0u) << what << ": " << run.err;
  EXPECT_NE(run.err.find("(" + reason + ")"), std::string::npos) << what << ": " << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
}

TEST(ChartFiles, EachFileThatCannotBeReadIsOneLineWithTheReason) {
  ScratchFolder scratch;
  const std::string table = scratch.path("EPH.OUT").string();
  write_bytes(table, one_table());
  std::filesystem::create_directory(scratch.path("folder"));
  const struct {
    const char* what;
    std::string path;
    const char* failed;
    int error;
  } files[] = {
      {"missing", scratch.path("missing").string(), "cannot open", ENOENT},
      {"a folder", scratch.path("folder").string(), "cannot read", EISDIR},
      {"failing while read", kFailsWhileRead, "cannot read", EIO},
      {"under a file, not a folder", table + "/x", "cannot open", ENOTDIR},
  };
  for (const Place& place : kPlaces) {
    for (const auto& f : files) {
      const std::string what = std::string(place.what) + " " + f.what;
      const auto run = run_program(chart_binary(), place.arguments(f.path, table), scratch);
      expect_one_line(run, "mpeph-chart: " + f.path + ": " + f.failed, std::strerror(f.error),
                      what);
    }
  }
  // Standard input a folder.
  const auto piped = run_program(chart_binary(), {}, scratch, scratch.path("folder").string());
  expect_one_line(piped, "mpeph-chart: standard input: cannot read", std::strerror(EISDIR),
                  "standard input");
}

TEST(ChartFiles, FileWithoutPermissionIsOneLine) {
  ScratchFolder scratch;
  const std::string table = scratch.path("EPH.OUT").string();
  write_bytes(table, one_table());
  const std::string locked = scratch.path("locked").string();
  write_bytes(locked, one_table());
  ::chmod(locked.c_str(), 0);
  if (::access(locked.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not hold for root";
  for (const Place& place : kPlaces) {
    const auto run = run_program(chart_binary(), place.arguments(locked, table), scratch);
    expect_one_line(run, "mpeph-chart: " + locked + ": cannot open", std::strerror(EACCES),
                    place.what);
  }
}

// A FIFO is read to its end like a pipe: a table that comes through one is
// drawn, and one whose writer sends nothing is an empty input.
TEST(ChartFiles, TableThroughAFifo) {
  ScratchFolder scratch;
  const std::string fifo = scratch.path("fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& sent : {one_table(), std::string()}) {
    std::thread writer([&] {
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      if (fd < 0) return;
      std::size_t done = 0;
      while (done < sent.size()) {
        const ssize_t n = ::write(fd, sent.data() + done, sent.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
    const auto run = run_program(chart_binary(), {fifo, "--stars", "/dev/null"}, scratch);
    writer.join();
    if (sent.empty()) {
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_EQ(run.err, "mpeph-chart: " + fifo +
                             ": line 1: no table: the name line of an EPH.OUT is missing\n");
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("</svg>"), std::string::npos);
    }
  }
}

// Inputs beyond what can be drawn are refused at once, with one line: a
// table file (status 1, the input is no table to draw), a catalogue file or
// a device that never ends (status 2, like a file that cannot be read).
TEST(ChartFiles, InputsBeyondTheBoundsAreRefused) {
  ScratchFolder scratch;
  const std::string table = scratch.path("EPH.OUT").string();
  write_bytes(table, one_table());
  const std::string huge_table = scratch.path("huge.OUT").string();
  write_bytes(huge_table, one_table());
  std::filesystem::resize_file(huge_table, kMaxTableBytes + 1);  // sparse
  const std::string huge_stars = scratch.path("huge.stars").string();
  write_bytes(huge_stars, "16.5092  4.5987  0.85\n");
  std::filesystem::resize_file(huge_stars, kMaxCatalogueBytes + 1);
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {"table", {huge_table}, 1, "mpeph-chart: " + huge_table + ": larger than 80 MiB"},
      {"stars",
       {table, "--stars", huge_stars},
       2,
       "mpeph-chart: " + huge_stars + ": larger than 64 MiB"},
      {"endless stars",
       {table, "--stars", "/dev/zero"},
       2,
       "mpeph-chart: /dev/zero: larger than 64 MiB"},
      {"endless figures",
       {table, "--stars", testing::fixture_path("stars.txt"), "--constellations", "/dev/zero"},
       2,
       "mpeph-chart: /dev/zero: larger than 64 MiB"},
  };
  for (const auto& c : cases) {
    const auto run = run_program(chart_binary(), c.arguments, scratch);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.what;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
  }
}

// The usage and the version are not a success when standard output cannot
// take them.
TEST(ChartFiles, HelpAndVersionToAFullDevice) {
  for (const char* option : {"--help", "--version"}) {
    const int raw =
        std::system((chart_binary() + " " + option + " >/dev/full 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << option;
    EXPECT_EQ(WEXITSTATUS(raw), 2) << option;
  }
}

// A chart whose reader goes away early (mpeph-chart T.OUT | head -c 10):
// the write fails, and the run ends with status 2 and its one line instead
// of dying of SIGPIPE without a word.
TEST(ChartFiles, ChartIntoAPipeClosedEarly) {
  ScratchFolder scratch;
  // Rows enough for a document far larger than a pipe holds.
  std::vector<testing::RowText> rows;
  for (int k = 0; k < 3000; ++k) {
    rows.push_back({.year = 1990 + k / 336,
                    .month = 1 + k / 28 % 12,
                    .day = 1 + k % 28,
                    .ra_hours = k / 125,
                    .ra_minutes = k % 125 * 0.4,
                    .dec_degrees = 10});
  }
  write_bytes(scratch.path("T.OUT"), testing::table_text("X", rows));
  std::string command = "(";  // (appended piece by piece: GCC 12 warns wrongly of "(" + a string)
  command += chart_binary() + " --stars " + testing::fixture_path("stars.txt") + " " +
             scratch.path("T.OUT").string() + " 2>" + scratch.path("err").string() + "; echo $? >" +
             scratch.path("status").string() + ") | head -c 10 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testing::read_bytes(scratch.path("status")), "2\n");
  EXPECT_EQ(
      testing::read_bytes(scratch.path("err")),
      "mpeph-chart: cannot write to standard output (" + std::string(std::strerror(EPIPE)) + ")\n");
}

}  // namespace
}  // namespace mpeph::chart
