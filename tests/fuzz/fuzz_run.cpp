// Fuzz target: a whole run in-process, with any ELS.IN bytes and any console
// answers.  The input is the ELS.IN bytes, the separator line below, and the
// answers (no separator: all of it is ELS.IN and there are no answers).
//
// Every run must end through one of the program's ends, with the exit status
// of that end; EPH.OUT must end with exactly one Ctrl-Z, hold nothing or the
// name line, the header and 75-column rows, and each of its lines must have
// been shown on the console in the same order.  A table that runs on is ended
// as an interrupt would end it, once the console has received a block.
#include <fcntl.h>
#include <unistd.h>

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
#include "driver/table.h"
#include "units/units.h"

namespace {

using mpeph::driver::kExitErrorReport;
using mpeph::driver::kExitInputRejected;
using mpeph::driver::kExitOrbitFailure;
using mpeph::driver::kExitSignalBase;
using mpeph::driver::kExitTableWritten;

constexpr std::string_view kSeparator = "\n==answers==\n";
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
constexpr int kStopSignal = SIGINT;

[[noreturn]] void fail(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

// The console's output: kept, and the run asked to stop once it exceeds the
// limit.
class LimitedConsole final : public mpeph::units::ByteSink {
 public:
  explicit LimitedConsole(volatile std::sig_atomic_t& stop) : stop_(stop) {}
  bool write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    if (bytes.size() >= kConsoleLimit) stop_ = kStopSignal;
    return true;
  }
  std::string bytes;

 private:
  volatile std::sig_atomic_t& stop_;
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
  while ((n = ::read(fd, block, sizeof block)) > 0) bytes.append(block, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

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
    if (index == 1 && line != mpeph::driver::kHeaderLine) fail("second line not the header");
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
      if (has_table && !ends_with(console, table)) fail("interrupted run: rows not all shown");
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
  const std::string_view answers =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + kSeparator.size());

  const std::string& dir = work_directory();
  write_whole_file(dir + "/ELS.IN", els);
  volatile std::sig_atomic_t stop = 0;
  mpeph::units::StringSource console_in{std::string(answers)};
  LimitedConsole console_out(stop);
  const mpeph::driver::RunEnvironment environment{console_in, console_out, false, dir, &stop};
  const int status = mpeph::driver::run_ephemeris(environment);

  const std::string table = checked_table_lines(read_whole_file(dir + "/EPH.OUT"));
  check_console_end(console_out.bytes, table, status);
  return 0;
}
