// What the fuzz targets of a whole run of mpeph share: the input split into
// ELS.IN, the answers and an options line; the console's two ends in
// memory; the run's folder; and the checks of what a run leaves (EPH.OUT
// and the console end through one of the program's ends).
//
// The input is the ELS.IN bytes, the separator line below, and the answers
// (no separator: all of it is ELS.IN and there are no answers); then
// optionally an options line after its own separator.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "ends/interrupt.h"
#include "fuzz_fail.h"
#include "table/table.h"
#include "units/units.h"

namespace mpeph::fuzz {

using driver::kExitErrorReport;
using driver::kExitInputRejected;
using driver::kExitOrbitFailure;
using driver::kExitSignalBase;
using driver::kExitTableWritten;

inline constexpr std::string_view kSeparator = "\n==answers==\n";
inline constexpr std::string_view kOptionsSeparator = "\n==options==\n";
inline constexpr std::string_view kStopLine = "Stop - Program terminated.\r\n";
inline constexpr std::string_view kOrbitFailedEnd =
    "\r\nOrbit solution failed to converge\r\nStop - Program terminated.\r\n";
inline constexpr std::string_view kReportStart = "\r\n? Error: ";
inline constexpr char kCtrlZ = '\x1a';
inline constexpr std::size_t kNameLength = 9;
inline constexpr std::size_t kRowLength = 75;
// Console bytes after which a run is asked to stop.  The console hands its
// bytes on before each answer and then in blocks of 64 KiB, so the dialogue
// never reaches this and a long table stops after its first block.
inline constexpr std::size_t kConsoleLimit = 1 << 16;
// Questions to the interrupt after which a run is asked to stop all the same:
// a table whose console broke writes nothing more there, and would run its
// whole span.  Each row asks at least twice (between rows, in each light-time
// pass), so this is a table of some thousands of rows at most.
inline constexpr std::uint64_t kQuestionLimit = 20000;

struct SplitInput {
  std::string_view els;
  std::string_view answers;
  std::string_view options;  // empty: none
};

inline SplitInput split_input(std::string_view input) {
  SplitInput out;
  const std::size_t cut = input.find(kSeparator);
  out.els = input.substr(0, cut);
  if (cut == std::string_view::npos) return out;
  out.answers = input.substr(cut + kSeparator.size());
  const std::size_t options_cut = out.answers.find(kOptionsSeparator);
  if (options_cut != std::string_view::npos) {
    out.options = out.answers.substr(options_cut + kOptionsSeparator.size());
    out.answers = out.answers.substr(0, options_cut);
  }
  return out;
}

// The options line: letters, each with the number that follows it (0 when
// none does); calls take(letter, number) for each.
inline void for_each_option(std::string_view text,
                            const std::function<void(char, std::uint64_t)>& take) {
  for (std::size_t i = 0; i < text.size();) {
    const char letter = text[i++];
    std::uint64_t number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number < (1u << 30)) {
      number = number * 10 + static_cast<std::uint64_t>(text[i++] - '0');
    }
    take(letter, number);
  }
}

// The answers, one byte a read, the interrupt asked before each.
class AnswerSource final : public units::ByteSource {
 public:
  AnswerSource(std::string_view bytes, ends::Interrupt& interrupt)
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
  ends::Interrupt& interrupt_;
};

// The console's output: kept; `at_limit` called once it exceeds the limit;
// `before_write` called before each write; writes fail after the breaking
// point.
class LimitedConsole final : public units::ByteSink {
 public:
  LimitedConsole(std::function<void()> at_limit, std::size_t breaks_after,
                 std::function<void()> before_write = {})
      : at_limit_(std::move(at_limit)),
        before_write_(std::move(before_write)),
        breaks_after_(breaks_after) {}
  bool write(const char* data, std::size_t size) override {
    if (before_write_) before_write_();
    if (bytes.size() + size > breaks_after_) {
      broken = true;
      return false;
    }
    bytes.append(data, size);
    if (bytes.size() >= kConsoleLimit) at_limit_();
    return true;
  }
  std::string bytes;
  bool broken = false;

 private:
  std::function<void()> at_limit_;
  std::function<void()> before_write_;
  std::size_t breaks_after_;
};

// A folder of the run's own under TMPDIR, made once.
inline const std::string& work_directory() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp failed");
    return pattern;
  }();
  return dir;
}

inline void write_whole_file(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail("cannot write ELS.IN");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) fail("cannot write ELS.IN");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

inline std::string read_whole_file(const std::string& path) {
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

inline bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

inline void remove_entry(const std::string& path) { std::filesystem::remove_all(path); }

// The lines of EPH.OUT before its Ctrl-Z, each checked for its form; returns
// them joined by CR LF as the console shows them.
inline std::string checked_table_lines(const std::string& eph) {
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
    if (index == 1 && line != table::kHeaderLine) fail("second line not the header");
    if (index >= 2 && line.size() != kRowLength) fail("row not 75 columns");
    start = end + 2;
    ++index;
  }
  if (index == 1) fail("name line without the header");
  return std::string(body.substr(0, body.size() - 2));
}

// The console ends through the end that the exit status names; `signal` is
// the signal of an interrupted end.
inline void check_console_end(const std::string& console, const std::string& table, int status,
                              int signal) {
  const bool has_table = !table.empty();
  if (has_table && console.find(table) == std::string::npos) fail("EPH.OUT line not shown");
  static const std::regex kReportEnd(
      R"(PC = [0-9A-F]{4}: [0-9A-F]{4}; SS = [0-9A-F]{4}, FP = [0-9A-F]{4}, SP = [0-9A-F]{4}\r\n(\r\n)?$)");
  if (status == kExitSignalBase + signal) {
    // Every row shown and the last line ended; nothing of the run's own.
    if (has_table && !ends_with(console, table + "\r\n"))
      fail("interrupted run: rows not all shown");
    if (!console.empty() && console.back() != '\n') fail("interrupted run: console line left open");
    if (console.find(kReportStart) != std::string::npos) fail("interrupted run with a report");
    if (ends_with(console, kStopLine)) fail("interrupted run with the stop text");
    return;
  }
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
    default:
      fail("unknown exit status");
  }
}

}  // namespace mpeph::fuzz
