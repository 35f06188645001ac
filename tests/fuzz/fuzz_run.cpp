// Fuzz target: a whole run in-process, with any ELS.IN bytes and any console
// answers.  The input is the ELS.IN bytes, the separator line below, and the
// answers (no separator: all of it is ELS.IN and there are no answers); then
// optionally an options line after its own separator, made of letters, some
// with a number:
//   I<n>  the interrupt (SIGINT) becomes pending at its n-th question: in the
//         dialogue (the console is asked before each byte it reads), while
//         ELS.IN is read, between rows, inside the light-time passes and
//         Kepler's equation;
//   T     the console is a terminal (no echo after an answer);
//   B<n>  the console breaks (its writes fail) after n bytes;
//   F     EPH.OUT is a link to /dev/full;
//   M     there is no ELS.IN.
//
// Every run must end through one of the program's ends, with the exit status
// of that end; EPH.OUT must end with exactly one Ctrl-Z, hold nothing or the
// name line, the header and 75-column rows, and each of its lines must have
// been shown on the console in the same order.  A run ends as interrupted
// exactly when the interrupt was found pending, and soon after: it computes
// no further row.  A table that runs on is ended as an interrupt would end
// it, once the console has received a block.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "ends/interrupt.h"
#include "table/table.h"
#include "units/units.h"

namespace {

using mpeph::driver::kExitErrorReport;
using mpeph::driver::kExitInputRejected;
using mpeph::driver::kExitOrbitFailure;
using mpeph::driver::kExitSignalBase;
using mpeph::driver::kExitTableWritten;

constexpr std::string_view kSeparator = "\n==answers==\n";
constexpr std::string_view kOptionsSeparator = "\n==options==\n";
constexpr std::string_view kStopLine = "Stop - Program terminated.\r\n";
constexpr std::string_view kOrbitFailedEnd =
    "\r\nOrbit solution failed to converge\r\nStop - Program terminated.\r\n";
constexpr std::string_view kReportStart = "\r\n? Error: ";
constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kNameLength = 9;
constexpr std::size_t kRowLength = 75;
// Console bytes after which a run is asked to stop.  The console hands its
// bytes on before each answer and then in blocks of 64 KiB, so the dialogue
// never reaches this and a long table stops after its first block.
constexpr std::size_t kConsoleLimit = 1 << 16;
// Questions to the interrupt after which a run is asked to stop all the same:
// a table whose console broke writes nothing more there, and would run its
// whole span.  Each row asks at least twice (between rows, in each light-time
// pass), so this is a table of some thousands of rows at most.
constexpr std::uint64_t kQuestionLimit = 20000;
constexpr int kStopSignal = SIGINT;
// How long a run may go on once the interrupt is pending: it computes at most
// the rest of one row (at most 100 light-time passes of bounded work each),
// then closes its units.
constexpr auto kEndAfterInterrupt = std::chrono::seconds(2);

[[noreturn]] void fail(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

struct Options {
  std::uint64_t interrupt_at = 0;  // 0: never
  bool terminal = false;
  std::size_t console_breaks_after = SIZE_MAX;
  bool table_on_full_device = false;
  bool no_element_file = false;
};

Options parse_options(std::string_view text) {
  Options options;
  for (std::size_t i = 0; i < text.size();) {
    const char letter = text[i++];
    std::uint64_t number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number < (1u << 30)) {
      number = number * 10 + static_cast<std::uint64_t>(text[i++] - '0');
    }
    switch (letter) {
      case 'I':
        options.interrupt_at = number;
        break;
      case 'T':
        options.terminal = true;
        break;
      case 'B':
        options.console_breaks_after = number;
        break;
      case 'F':
        options.table_on_full_device = true;
        break;
      case 'M':
        options.no_element_file = true;
        break;
      default:
        break;
    }
  }
  return options;
}

// The interrupt: pending from its n-th question on, or once the console has
// taken a block, or after kQuestionLimit questions; remembers when it first
// answered so.
class FuzzInterrupt final : public mpeph::ends::Interrupt {
 public:
  explicit FuzzInterrupt(std::uint64_t at) : at_(at) {}
  int pending() override {
    ++asked_;
    if (!fired_ && (stop_ || (at_ != 0 && asked_ >= at_) || asked_ >= kQuestionLimit)) {
      fired_ = true;
      fired_at_ = std::chrono::steady_clock::now();
    }
    return fired_ ? kStopSignal : 0;
  }
  void stop() { stop_ = true; }
  bool fired() const { return fired_; }
  std::chrono::steady_clock::time_point fired_at() const { return fired_at_; }

 private:
  std::uint64_t at_;
  std::uint64_t asked_ = 0;
  bool stop_ = false;
  bool fired_ = false;
  std::chrono::steady_clock::time_point fired_at_{};
};

// The answers, one byte a read, the interrupt asked before each.
class AnswerSource final : public mpeph::units::ByteSource {
 public:
  AnswerSource(std::string_view bytes, FuzzInterrupt& interrupt)
      : bytes_(bytes), interrupt_(interrupt) {}
  std::ptrdiff_t read(char* data, std::size_t size) override {
    if (interrupt_.pending() != 0) return -1;
    if (bytes_.empty() || size == 0) return 0;
    data[0] = bytes_.front();
    bytes_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view bytes_;
  FuzzInterrupt& interrupt_;
};

// The console's output: kept; the run asked to stop once it exceeds the
// limit; writes fail after the breaking point.
class LimitedConsole final : public mpeph::units::ByteSink {
 public:
  LimitedConsole(FuzzInterrupt& interrupt, std::size_t breaks_after)
      : interrupt_(interrupt), breaks_after_(breaks_after) {}
  bool write(const char* data, std::size_t size) override {
    if (bytes.size() + size > breaks_after_) {
      broken = true;
      return false;
    }
    bytes.append(data, size);
    if (bytes.size() >= kConsoleLimit) interrupt_.stop();
    return true;
  }
  std::string bytes;
  bool broken = false;

 private:
  FuzzInterrupt& interrupt_;
  std::size_t breaks_after_;
};

const std::string& work_directory() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp failed");
    return pattern;
  }();
  return dir;
}

void write_whole_file(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail("cannot write ELS.IN");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) fail("cannot write ELS.IN");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

std::string read_whole_file(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) fail("EPH.OUT missing");
  char block[1 << 16];
  ssize_t n = 0;
  while ((n = ::read(fd, block, sizeof block)) > 0)
    bytes.append(block, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void remove_entry(const std::string& path) { std::filesystem::remove_all(path); }

// The lines of EPH.OUT before its Ctrl-Z, each checked for its form; returns
// them joined by CR LF as the console shows them.
std::string checked_table_lines(const std::string& eph) {
  if (eph.empty() || eph.back() != kCtrlZ) fail("EPH.OUT does not end with Ctrl-Z");
  const std::string_view body(eph.data(), eph.size() - 1);
  if (body.find(kCtrlZ) != std::string_view::npos) fail("EPH.OUT holds a second Ctrl-Z");
  if (body.empty()) return {};
  if (!ends_with(body, "\r\n")) fail("EPH.OUT's last line has no line end");
  std::size_t start = 0;
  std::size_t index = 0;
  while (start < body.size()) {
    const std::size_t end = body.find("\r\n", start);
    const std::string_view line = body.substr(start, end - start);
    if (index == 0 && line.size() != kNameLength) fail("name line not 9 columns");
    if (index == 1 && line != mpeph::table::kHeaderLine) fail("second line not the header");
    if (index >= 2 && line.size() != kRowLength) fail("row not 75 columns");
    start = end + 2;
    ++index;
  }
  if (index == 1) fail("name line without the header");
  return std::string(body.substr(0, body.size() - 2));
}

// The console ends through the end that the exit status names.
void check_console_end(const std::string& console, const std::string& table, int status) {
  const bool has_table = !table.empty();
  if (has_table && console.find(table) == std::string::npos) fail("EPH.OUT line not shown");
  static const std::regex kReportEnd(
      R"(PC = [0-9A-F]{4}: [0-9A-F]{4}; SS = [0-9A-F]{4}, FP = [0-9A-F]{4}, SP = [0-9A-F]{4}\r\n(\r\n)?$)");
  switch (status) {
    case kExitTableWritten:
      if (!has_table || !ends_with(console, table + "\r\n" + std::string(kStopLine))) {
        fail("table run does not end with its last row and the stop text");
      }
      return;
    case kExitInputRejected:
      if (has_table || !ends_with(console, kStopLine)) fail("rejected run: wrong end");
      return;
    case kExitOrbitFailure:
      if (!ends_with(console, kOrbitFailedEnd)) fail("orbit failure: wrong end");
      return;
    case kExitErrorReport: {
      const std::size_t report = console.rfind(kReportStart);
      if (report == std::string::npos) fail("status 2 without a report");
      if (!std::regex_search(console.begin() + static_cast<std::ptrdiff_t>(report), console.end(),
                             kReportEnd)) {
        fail("report without its place line at the end");
      }
      if (has_table && console.find(table + kReportStart.data()) == std::string::npos) {
        fail("report does not follow the last row shown");
      }
      return;
    }
    case kExitSignalBase + kStopSignal:
      // Every row shown and the last line ended; nothing of the run's own.
      if (has_table && !ends_with(console, table + "\r\n"))
        fail("interrupted run: rows not all shown");
      if (!console.empty() && console.back() != '\n')
        fail("interrupted run: console line left open");
      if (console.find(kReportStart) != std::string::npos) fail("interrupted run with a report");
      if (ends_with(console, kStopLine)) fail("interrupted run with the stop text");
      return;
    default:
      fail("unknown exit status");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find(kSeparator);
  const std::string_view els = input.substr(0, cut);
  std::string_view answers =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + kSeparator.size());
  const std::size_t options_cut = answers.find(kOptionsSeparator);
  const Options options =
      options_cut == std::string_view::npos
          ? Options{}
          : parse_options(answers.substr(options_cut + kOptionsSeparator.size()));
  answers = answers.substr(0, options_cut);

  const std::string& dir = work_directory();
  remove_entry(dir + "/ELS.IN");
  remove_entry(dir + "/EPH.OUT");
  if (!options.no_element_file) write_whole_file(dir + "/ELS.IN", els);
  if (options.table_on_full_device) std::filesystem::create_symlink("/dev/full", dir + "/EPH.OUT");
  FuzzInterrupt interrupt(options.interrupt_at);
  AnswerSource console_in(answers, interrupt);
  LimitedConsole console_out(interrupt, options.console_breaks_after);
  const mpeph::driver::RunEnvironment environment{console_in, console_out, options.terminal, dir,
                                                  &interrupt};
  const int status = mpeph::driver::run_ephemeris(environment);
  const auto ended = std::chrono::steady_clock::now();

  if (interrupt.fired() != (status == kExitSignalBase + kStopSignal)) {
    fail(interrupt.fired() ? "interrupt pending but the run did not end as interrupted"
                           : "interrupted end without an interrupt");
  }
  if (interrupt.fired() && ended - interrupt.fired_at() > kEndAfterInterrupt) {
    fail("run went on long after the interrupt");
  }
  if (options.no_element_file) {
    if (status != kExitErrorReport && status != kExitSignalBase + kStopSignal)
      fail("missing ELS.IN: wrong end");
    return 0;
  }
  if (options.table_on_full_device) {
    // Nothing can be read back; the console still ends through an end.
    if (!console_out.broken)
      check_console_end(console_out.bytes, std::string(),
                        status == kExitTableWritten ? kExitErrorReport : status);
    if (status == kExitTableWritten) fail("table on a full device claimed written");
    return 0;
  }
  const std::string table = checked_table_lines(read_whole_file(dir + "/EPH.OUT"));
  if (console_out.broken) {
    if (status == kExitTableWritten || status == kExitInputRejected)
      fail("broken console: status not 2");
    return 0;
  }
  check_console_end(console_out.bytes, table, status);
  return 0;
}
