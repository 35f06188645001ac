// End-to-end runs of mpeph sharing a folder: EPH.OUT belongs to one run, whole.
// A second run that finds it in use ends with the report 1003 and leaves it
// as the first run writes it; a table file that is ELS.IN itself (through a
// link) is never emptied; a symbolic link named EPH.OUT is followed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/run_mpeph.h"

extern char** environ;

namespace mpeph::testing {
namespace {

namespace fs = std::filesystem;

const std::string kDefaults = "\n\n\n";
// Ten years, one row a day: 281 KB of table.
const std::string kTenYears = "1990 01 01\n1999 12 31\n01\n";
// Two centuries, one row a day: 5.6 MB of table, written in blocks of 64 KiB.
const std::string kTwoCenturies = "1900 01 01\n2099 12 31\n01\n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ceres() { return read_source_file("examples/01_ceres.ELS.IN"); }

std::string report_1003() {
  return "\r\n? Error: Device full error in file EPH.OUT\r\n  Error Code 1003, Status  0008\r\n";
}

// Two files' bytes compared, telling where they first differ (a diff of
// megabytes would take the test minutes to print).
::testing::AssertionResult same_bytes(const std::string& file, const std::string& expected) {
  if (file == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < file.size() && at < expected.size() && file[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << "the file (" << file.size() << " bytes) differs from the expected bytes ("
         << expected.size() << ") from byte " << at << " on: \"" << file.substr(at, 40)
         << "\" for \"" << expected.substr(at, 40) << "\"";
}

// A folder of its own, removed after the test.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "mpeph-share-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One mpeph started in a folder: standard input from a file of answers;
// standard output to a file, or to a pipe the test drains when it likes;
// standard error to a file.
class SharedRun {
 public:
  struct Options {
    std::string answers;
    bool console_pipe = false;  // the console is a pipe of 1 MiB, read by drain()
  };

  SharedRun(const fs::path& folder, int number, const Options& options) {
    const fs::path in = folder / (".stdin" + std::to_string(number));
    out_ = folder / (".stdout" + std::to_string(number));
    err_ = folder / (".stderr" + std::to_string(number));
    write_file(in, options.answers);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int console[2] = {-1, -1};
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    if (options.console_pipe) {
      if (::pipe2(console, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
      ::fcntl(console[1], F_SETPIPE_SZ, 1 << 20);
      posix_spawn_file_actions_adddup2(&actions, console[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string binary = fs::absolute(mpeph_binary()).string();
    char* argv[] = {binary.data(), nullptr};
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, environ) != 0) {
      throw std::runtime_error("posix_spawn failed");
    }
    posix_spawn_file_actions_destroy(&actions);
    if (console[0] >= 0) {
      ::close(console[1]);
      console_fd_ = console[0];
    }
  }
  SharedRun(const SharedRun&) = delete;
  SharedRun& operator=(const SharedRun&) = delete;
  ~SharedRun() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (console_fd_ >= 0) ::close(console_fd_);
  }

  pid_t pid() const { return pid_; }

  // Reads the console pipe to its end.
  void drain() {
    char block[1 << 16];
    for (;;) {
      const ssize_t n = ::read(console_fd_, block, sizeof block);
      if (n <= 0) break;
      console_.append(block, static_cast<std::size_t>(n));
    }
  }

  // Whether the program is asleep in a kernel function whose name holds
  // `what` ("pipe_read", "pipe_write"), waiting at most five seconds.
  bool waits_in(const char* what) const {
    const fs::path wchan = "/proc/" + std::to_string(pid_) + "/wchan";
    for (int i = 0; i < 500; ++i) {
      if (read_file(wchan).find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Waits for the end; the exit status, or 128 + the signal.
  int wait() {
    if (status_ >= 0) return status_;
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0) {
    }
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
  }

  std::string console() const { return console_fd_ >= 0 ? console_ : read_file(out_); }
  std::string error_stream() const { return read_file(err_); }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int console_fd_ = -1;
  std::string console_;
  fs::path out_;
  fs::path err_;
};

// The table a run alone writes.
std::string table_alone(const std::string& answers) {
  const RunOutput out = run_mpeph({.els_in = ceres(), .answers = answers});
  EXPECT_EQ(out.exit_status, 0);
  return out.eph_out.value_or("");
}

// Run A writes two centuries of rows and is held up by its console (a pipe
// nobody reads for now) with part of the table in EPH.OUT; run B starts in
// the same folder.  B ends with the report 1003 and a line naming A, and
// leaves A's file as it was; A then finishes its table, whole.
TEST(TableFileEndToEnd, SecondRunFindsTheTableFileInUseAndLeavesItAlone) {
  const std::string alone = table_alone(kTwoCenturies);
  const Folder folder;
  write_file(folder.path() / "ELS.IN", ceres());
  SharedRun a(folder.path(), 1, {.answers = kTwoCenturies, .console_pipe = true});
  ASSERT_TRUE(a.waits_in("pipe_write")) << "run A is not held up by its console";
  const std::string before = read_file(folder.path() / "EPH.OUT");
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(same_bytes(before, alone.substr(0, before.size())));

  SharedRun b(folder.path(), 2, {.answers = kTenYears});
  EXPECT_EQ(b.wait(), 2);
  const std::string b_console = b.console();
  EXPECT_EQ(b_console.substr(0, report_1003().size()), report_1003()) << b_console;
  const std::string named =
      "EPH.OUT is in use by another mpeph run (process " + std::to_string(a.pid()) + ")";
  EXPECT_NE(b.error_stream().find(named), std::string::npos) << b.error_stream();
  EXPECT_TRUE(same_bytes(read_file(folder.path() / "EPH.OUT"), before))
      << "run B changed run A's file";

  a.drain();
  EXPECT_EQ(a.wait(), 0);
  EXPECT_TRUE(same_bytes(read_file(folder.path() / "EPH.OUT"), alone));
}

// Eight runs of tables of one to fifteen years started at once in one
// folder: each writes its whole table or ends with the report 1003, and
// EPH.OUT is then the whole table of one of the runs that wrote theirs.
TEST(TableFileEndToEnd, EightRunsAtOnceLeaveOneWholeTable) {
  std::vector<std::string> answers;
  std::vector<std::string> alone;
  for (int k = 0; k < 8; ++k) {
    answers.push_back("1990 01 01\n" + std::to_string(1990 + 2 * k) + " 12 31\n01\n");
    alone.push_back(table_alone(answers.back()));
  }
  const Folder folder;
  write_file(folder.path() / "ELS.IN", ceres());
  std::vector<std::unique_ptr<SharedRun>> runs;
  for (int k = 0; k < 8; ++k) {
    runs.push_back(
        std::make_unique<SharedRun>(folder.path(), k, SharedRun::Options{.answers = answers[k]}));
  }
  std::vector<int> written;
  for (int k = 0; k < 8; ++k) {
    const int status = runs[k]->wait();
    if (status == 0) {
      written.push_back(k);
      continue;
    }
    EXPECT_EQ(status, 2) << "run " << k;
    EXPECT_EQ(runs[k]->console().substr(0, report_1003().size()), report_1003());
    EXPECT_NE(runs[k]->error_stream().find("EPH.OUT is in use by another mpeph run"),
              std::string::npos)
        << runs[k]->error_stream();
  }
  ASSERT_FALSE(written.empty());
  const std::string eph = read_file(folder.path() / "EPH.OUT");
  bool whole = false;
  for (const int k : written) whole = whole || eph == alone[k];
  EXPECT_TRUE(whole) << "EPH.OUT (" << eph.size() << " bytes, "
                     << std::count(eph.begin(), eph.end(), '\x1a') << " Ctrl-Z, "
                     << std::count(eph.begin(), eph.end(), '\0')
                     << " NUL bytes) is not the table of a run that wrote its table";
}

// EPH.OUT that is ELS.IN itself, by a symbolic or a hard link: the run
// ends with the report 1003 before anything is written, and ELS.IN keeps
// its bytes.  A symbolic link to another file is followed.
TEST(TableFileEndToEnd, TableFileThatIsTheElementFileIsNeverEmptied) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    const Folder folder;
    write_file(folder.path() / "ELS.IN", ceres());
    if (hard) {
      fs::create_hard_link(folder.path() / "ELS.IN", folder.path() / "EPH.OUT");
    } else {
      fs::create_symlink("ELS.IN", folder.path() / "EPH.OUT");
    }
    SharedRun run(folder.path(), 1, {.answers = kDefaults});
    EXPECT_EQ(run.wait(), 2);
    const std::string console = run.console();
    EXPECT_EQ(console.substr(0, report_1003().size()), report_1003()) << console;
    EXPECT_NE(run.error_stream().find("EPH.OUT is the same file as ELS.IN"), std::string::npos)
        << run.error_stream();
    EXPECT_EQ(read_file(folder.path() / "ELS.IN"), ceres());
  }
}

TEST(TableFileEndToEnd, SymbolicLinkNamedTableFileIsFollowed) {
  const Folder folder;
  write_file(folder.path() / "ELS.IN", ceres());
  fs::create_directory(folder.path() / "tables");
  write_file(folder.path() / "tables" / "ceres.out", std::string(500000, 'x'));
  fs::create_symlink("tables/ceres.out", folder.path() / "EPH.OUT");
  SharedRun run(folder.path(), 1, {.answers = kDefaults});
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "EPH.OUT"));
  EXPECT_TRUE(
      same_bytes(read_file(folder.path() / "tables" / "ceres.out"), table_alone(kDefaults)));
}

}  // namespace
}  // namespace mpeph::testing
