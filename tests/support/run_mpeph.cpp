#include "support/run_mpeph.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace mpeph::testing {

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace

std::string mpeph_binary() {
  const char* bin = std::getenv("MPEPH_BIN");
  return bin != nullptr ? bin : MPEPH_BIN_PATH;
}

std::string source_path(const std::string& relative) {
  return std::string(MPEPH_SOURCE_PATH) + "/" + relative;
}

std::string read_source_file(const std::string& relative) {
  return read_file(source_path(relative));
}

std::string sample_file(const std::string& name) {
  return read_source_file("examples/" + name + ".ELS.IN");
}

std::string sample_line(const std::string& name) {
  const std::string text = sample_file(name);
  return text.substr(0, text.find_first_of("\r\n"));
}

namespace {

bool uses_pipes(const RunInput& input) {
  // A file-size limit would cut a console written to a file short.
  return input.console_reader_stops_after || input.signal || input.answers_stay_open ||
         input.answers_then_peak_memory || input.file_size_limit;
}

void make_fifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
}

std::filesystem::path make_run_folder(const RunInput& input) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path dir = pattern;
  if (input.els_in) write_file(dir / "ELS.IN", *input.els_in);
  for (const auto& [name, bytes] : input.other_files) {
    std::filesystem::create_directories((dir / name).parent_path());
    write_file(dir / name, bytes);
  }
  if (input.els_in && input.els_in_size > input.els_in->size()) {
    std::filesystem::resize_file(dir / "ELS.IN", input.els_in_size);
  }
  if (input.els_in_is_directory) std::filesystem::create_directory(dir / "ELS.IN");
  if (input.eph_out_is_directory) std::filesystem::create_directory(dir / "EPH.OUT");
  if (input.eph_out_link) std::filesystem::create_symlink(*input.eph_out_link, dir / "EPH.OUT");
  if (input.els_in_link) std::filesystem::create_symlink(*input.els_in_link, dir / "ELS.IN");
  if (input.els_in_fifo != Fifo::none) make_fifo(dir / "ELS.IN");
  if (input.eph_out_fifo != Fifo::none) make_fifo(dir / "EPH.OUT");
  write_file(dir / ".stdin", input.answers);
  return dir;
}

// The ends of the two pipes the parent keeps: it writes the answers into one
// and reads the console from the other.
struct ConsolePipes {
  int answers = -1;
  int console = -1;
};

void make_pipe(int (&ends)[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

pid_t spawn_mpeph(const RunInput& input, const std::filesystem::path& dir, ConsolePipes& pipes) {
  const std::string binary = std::filesystem::absolute(mpeph_binary()).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  if (uses_pipes(input)) {
    make_pipe(in);
    make_pipe(out);
    // A reader that takes nothing is gone before the program starts: its
    // first write fails, however little it writes (a pipe's buffer would
    // otherwise take a short table whole before the reader is closed).
    if (input.console_reader_stops_after == 0u) {
      ::close(out[0]);
      out[0] = -1;
    }
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, (dir / ".stdin").c_str(), O_RDONLY, 0);
    if (input.console_closed) {
      posix_spawn_file_actions_addclose(&actions, 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, (dir / ".stdout").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
  }
  posix_spawn_file_actions_addopen(&actions, 2, (dir / ".stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // The program starts with the signals at their defaults and none blocked,
  // whatever the test process does with them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGXFSZ}) {
    sigaddset(&defaults, s);
  }
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> args = {binary};
  args.insert(args.end(), input.arguments.begin(), input.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  std::vector<std::string> added = input.environment;
  for (std::string& e : added) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The child takes its limits from this process when it is spawned: the
  // file-size limit is set for that moment only (this process writes no
  // file meanwhile).
  struct rlimit own_limit {};
  ::getrlimit(RLIMIT_FSIZE, &own_limit);
  if (input.file_size_limit) {
    const struct rlimit limit { static_cast<rlim_t>(*input.file_size_limit), own_limit.rlim_max };
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  }
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), envp.data());
  if (input.file_size_limit) ::setrlimit(RLIMIT_FSIZE, &own_limit);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (in[0] >= 0) {
    ::close(in[0]);
    ::close(out[1]);
    pipes = {in[1], out[0]};
  }
  if (spawned != 0) throw std::runtime_error("posix_spawn failed");
  return pid;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program closed its input
    done += static_cast<std::size_t>(n);
  }
}

std::string proc_file(pid_t pid, const char* name) {
  return read_file("/proc/" + std::to_string(pid) + "/" + name);
}

// The wchan of a process: the kernel function it sleeps in.
bool sleeps_in(pid_t pid, const char* function) {
  return proc_file(pid, "wchan").find(function) != std::string::npos;
}

// Waits (at most a few seconds) until the program sleeps in a read of its
// input, then returns its peak resident memory (VmHWM), KiB.
long peak_memory_once_waiting(pid_t pid) {
  constexpr int kPolls = 500;
  constexpr auto kPollInterval = std::chrono::milliseconds(10);
  for (int i = 0; i < kPolls && !sleeps_in(pid, "pipe_read"); ++i) {
    std::this_thread::sleep_for(kPollInterval);
  }
  const std::string status = proc_file(pid, "status");
  const std::size_t at = status.find("VmHWM:");
  return at == std::string::npos ? 0 : std::stol(status.substr(at + 6));
}

int exit_status_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Kills the program (SIGKILL) if it has not ended within its time limit.
class Watchdog {
 public:
  Watchdog(pid_t pid, int seconds)
      : thread_([this, pid, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
            ::kill(pid, SIGKILL);
          }
        }) {}
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() { stop(); }
  void stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

// Waits until the program has ended, leaving it unreaped.
void wait_until_ended(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

// Waits for the program's end: its exit status and peak memory.  The process
// is reaped only once the watchdog has stopped, so that its number cannot
// be reused under the watchdog's kill.
void wait_for(pid_t pid, RunOutput& output, Watchdog& watchdog) {
  wait_until_ended(pid);
  watchdog.stop();
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  output.exit_status = exit_status_of(status);
  output.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  output.max_rss_kb = usage.ru_maxrss;
}

// Sends the signal of input.signal when it is due (see SignalAfter).
class Signaller {
 public:
  Signaller(const SignalAfter& signal, pid_t pid)
      : thread_([this, signal, pid] {
          constexpr auto kPoll = std::chrono::milliseconds(2);
          constexpr int kMaxPolls = 2500;  // five seconds
          int polls = 0;
          while (!stopped_ && console_bytes_ < signal.console_bytes)
            std::this_thread::sleep_for(kPoll);
          while (!stopped_ && signal.waiting_in != nullptr && !sleeps_in(pid, signal.waiting_in) &&
                 ++polls < kMaxPolls) {
            std::this_thread::sleep_for(kPoll);
          }
          if (stopped_) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(signal.delay_ms));
          if (!stopped_) ::kill(pid, signal.signal_number);
        }) {}
  Signaller(const Signaller&) = delete;
  Signaller& operator=(const Signaller&) = delete;
  ~Signaller() { stop(); }
  void shown(std::size_t console_bytes) { console_bytes_ = console_bytes; }
  // Called before the program is reaped.
  void stop() {
    stopped_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<std::size_t> console_bytes_{0};
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

// The test's ends of the FIFOs it holds open (-1 where it holds none).
struct HeldFifos {
  int els_in = -1;
  int eph_out = -1;
};

HeldFifos hold_fifos(const RunInput& input, const std::filesystem::path& dir) {
  // Opening a FIFO for reading and writing does not wait for a partner.
  HeldFifos held;
  if (input.els_in_fifo == Fifo::held_open) {
    held.els_in = ::open((dir / "ELS.IN").c_str(), O_RDWR | O_CLOEXEC);
  }
  if (input.eph_out_fifo == Fifo::held_open) {
    held.eph_out = ::open((dir / "EPH.OUT").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  }
  return held;
}

// What a held EPH.OUT FIFO holds once the program has ended; closes both.
std::optional<std::string> release_fifos(HeldFifos& held) {
  std::optional<std::string> eph;
  if (held.eph_out >= 0) {
    eph.emplace();
    char block[1 << 16];
    ssize_t n = 0;
    while ((n = ::read(held.eph_out, block, sizeof block)) > 0) {
      eph->append(block, static_cast<std::size_t>(n));
    }
    ::close(held.eph_out);
  }
  if (held.els_in >= 0) ::close(held.els_in);
  return eph;
}

// Reads the console from its pipe to the end (or until the reader stops),
// sends the answers when they are due and the signal once its bytes are
// shown, and waits for the program's end.
void drive_console(const RunInput& input, pid_t pid, ConsolePipes& pipes, RunOutput& output,
                   Watchdog& watchdog) {
  std::promise<void> answers_due;
  std::thread writer([&input, &pipes, &output, pid, due = answers_due.get_future()]() mutable {
    due.wait();
    write_all(pipes.answers, input.answers);
    if (input.answers_then_peak_memory) output.waiting_peak_kb = peak_memory_once_waiting(pid);
    if (!input.answers_stay_open) ::close(std::exchange(pipes.answers, -1));
  });
  bool due_sent = false;
  auto send_answers = [&] {
    if (!due_sent) answers_due.set_value();
    due_sent = true;
  };
  if (!input.console_reader_stops_after) send_answers();
  std::optional<Signaller> signaller;
  if (input.signal) signaller.emplace(*input.signal, pid);
  std::string console;
  char block[1 << 16];
  for (;;) {
    std::size_t want = sizeof block;
    if (input.console_reader_stops_after) {
      if (console.size() >= *input.console_reader_stops_after) break;
      want = std::min(want, *input.console_reader_stops_after - console.size());
    }
    const ssize_t n = ::read(pipes.console, block, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    console.append(block, static_cast<std::size_t>(n));
    if (signaller) signaller->shown(console.size());
  }
  if (pipes.console >= 0) ::close(pipes.console);
  send_answers();
  wait_until_ended(pid);
  if (signaller) signaller->stop();
  wait_for(pid, output, watchdog);
  writer.join();
  if (pipes.answers >= 0) ::close(pipes.answers);
  output.console = std::move(console);
}

}  // namespace

RunOutput run_mpeph(const RunInput& input) {
  // A program that closes its input must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::filesystem::path dir = make_run_folder(input);
  HeldFifos held = hold_fifos(input, dir);
  ConsolePipes pipes;
  const pid_t pid = spawn_mpeph(input, dir, pipes);
  RunOutput output;
  Watchdog watchdog(pid, input.time_limit_seconds);
  if (uses_pipes(input)) {
    drive_console(input, pid, pipes, output, watchdog);
  } else {
    wait_for(pid, output, watchdog);
    output.console = read_file(dir / ".stdout");
  }
  output.error_stream = read_file(dir / ".stderr");
  const std::optional<std::string> fifo_bytes = release_fifos(held);
  if (fifo_bytes) {
    output.eph_out = fifo_bytes;
  } else if (std::filesystem::is_regular_file(dir / "EPH.OUT")) {
    output.eph_out = read_file(dir / "EPH.OUT");
  }
  if (input.collect_files) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != ".stdin" && name != ".stdout" && name != ".stderr") {
        output.files[name] = read_file(entry.path());
      }
    }
  }
  std::filesystem::remove_all(dir);
  return output;
}

bool is_place_line(const std::string& line) {
  static const std::string kForm = "PC = ####: ####; SS = ####, FP = ####, SP = ####";
  if (line.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool hex =
        std::isdigit(static_cast<unsigned char>(line[i])) || (line[i] >= 'A' && line[i] <= 'F');
    if (kForm[i] == '#' ? !hex : line[i] != kForm[i]) return false;
  }
  return true;
}

std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

}  // namespace mpeph::testing
