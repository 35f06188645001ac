// What the fuzz targets of a whole run of mpeph share: the input split into
// ELS.IN, the answers and an options line; the console's two ends in
// memory; the run's folder; and the checks of what a run leaves (EPH.OUT
// and the console end through one of the program's ends).
//
// The input is the ELS.IN bytes, the separator line below, and the answers
// (no separator: all of it is ELS.IN and there are no answers); then
// optionally an options line after its own separator; then optionally
// mpeph's command line, one argument a line, after a separator of its own
// (the run's settings: dates, step, site, UT, equinox, files).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "ends/interrupt.h"
#include "fuzz_fail.h"
#include "table/sky_columns.h"
#include "table/table.h"
#include "time/calendar.h"
#include "units/units.h"

namespace mpeph::fuzz {

using driver::kExitErrorReport;
using driver::kExitInputRejected;
using driver::kExitOrbitFailure;
using driver::kExitSignalBase;
using driver::kExitTableWritten;

inline constexpr std::string_view kSeparator = "\n==answers==\n";
inline constexpr std::string_view kOptionsSeparator = "\n==options==\n";
inline constexpr std::string_view kArgumentsSeparator = "\n==arguments==\n";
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
// whole span.  A row asks about a dozen times (between rows, in each
// light-time pass and in Kepler's equation): the default table of 17 rows
// asks 190 times and ends, a longer one stops after some 50 rows, so that a
// run costs about a millisecond and the fuzzer keeps its pace.
inline constexpr std::uint64_t kQuestionLimit = 600;

struct SplitInput {
  std::string_view els;
  std::string_view answers;
  std::string_view options;    // empty: none
  std::string_view arguments;  // empty: none (the classic run)
};

inline SplitInput split_input(std::string_view input) {
  SplitInput out;
  if (const std::size_t at = input.find(kArgumentsSeparator); at != std::string_view::npos) {
    out.arguments = input.substr(at + kArgumentsSeparator.size());
    input = input.substr(0, at);
  }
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

// The lines of EPH.OUT before its Ctrl-Z, each checked for its form (the
// header: that of the run's time scale and equinox; the name line of a
// topocentric table followed by its site); returns them joined by CR LF as
// the console shows them.
inline std::string checked_table_lines(const std::string& eph,
                                       std::string_view header = table::kHeaderLine,
                                       bool topocentric = false) {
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
    // A topocentric table's name line goes on with its site.
    const bool site_follows = topocentric && line.size() > kNameLength + table::kSiteMark.size() &&
                              line.substr(kNameLength, table::kSiteMark.size()) == table::kSiteMark;
    if (index == 0 && line.size() != kNameLength && !site_follows) {
      fail("name line not 9 columns");
    }
    if (index == 1 && line != header) fail("second line not the header");
    // A topocentric row goes on with the sky's columns.
    if (index >= 2 && (topocentric ? line.size() < kRowLength : line.size() != kRowLength)) {
      fail("row not 75 columns");
    }
    start = end + 2;
    ++index;
  }
  if (index == 1) fail("name line without the header");
  return std::string(body.substr(0, body.size() - 2));
}

// Whether the console ends with the error report, its place line last
// ("PC = hhhh: hhhh; SS = hhhh, FP = hhhh, SP = hhhh", each h a hexadecimal
// digit, then its line end and at most one more).
inline bool ends_with_report(const std::string& console) {
  constexpr std::string_view kPlaceForm = "PC = ####: ####; SS = ####, FP = ####, SP = ####\r\n";
  const std::size_t report = console.rfind(kReportStart);
  if (report == std::string::npos) return false;
  std::string_view tail(console);
  if (ends_with(tail, "\r\n\r\n")) tail.remove_suffix(2);
  if (tail.size() < report + kPlaceForm.size()) return false;
  tail = tail.substr(tail.size() - kPlaceForm.size());
  for (std::size_t i = 0; i < kPlaceForm.size(); ++i) {
    const char c = tail[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (kPlaceForm[i] == '#' ? !hex : c != kPlaceForm[i]) return false;
  }
  return true;
}

// The console ends through the end that the exit status names; `signal` is
// the signal of an interrupted end.
inline void check_console_end(const std::string& console, const std::string& table, int status,
                              int signal) {
  const bool has_table = !table.empty();
  if (has_table && console.find(table) == std::string::npos) fail("EPH.OUT line not shown");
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
      // "Input wrong" or the stop; or the report of a catalogue line's
      // field, which is rejected input as well.
      if (has_table) fail("rejected run with a table");
      if (!ends_with(console, kStopLine) && !ends_with_report(console)) {
        fail("rejected run: wrong end");
      }
      return;
    case kExitOrbitFailure:
      if (!ends_with(console, kOrbitFailedEnd)) fail("orbit failure: wrong end");
      return;
    case kExitErrorReport: {
      if (console.rfind(kReportStart) == std::string::npos) fail("status 2 without a report");
      if (!ends_with_report(console)) fail("report without its place line at the end");
      if (has_table && console.find(table + kReportStart.data()) == std::string::npos) {
        fail("report does not follow the last row shown");
      }
      return;
    }
    default:
      fail("unknown exit status");
  }
}

// --- The command line -------------------------------------------------------

// The column header of a run under these settings, as the run writes it
// (the sky's columns after it under --site); each formed once.
inline std::string_view header_of(const driver::RunOptions& settings) {
  static std::array<std::string, 12> headers;
  const table::Equinox equinox = settings.apparent ? table::Equinox::of_date : settings.equinox;
  const std::size_t index = static_cast<std::size_t>(settings.time_scale) * 6 +
                            static_cast<std::size_t>(equinox) * 2 + (settings.site ? 1 : 0);
  std::string& header = headers[index];
  if (header.empty()) {
    const table::PrintRecord line = table::header_line(settings.time_scale, equinox);
    header.assign(line.data(), line.size());
    if (settings.site) header += table::kSkyHeader;
  }
  return header;
}

// A file name the command line may give: a plain name in the run's folder
// (the fuzzer must write nowhere else).
inline bool plain_file_name(std::string_view name) {
  if (name.empty() || name.size() > 16 || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

// The line on standard error of a wrong command line: the program's name,
// one line, no control character, a pointer to --help.
inline void check_argument_error(const std::string& line) {
  if (line.rfind("mpeph: ", 0) != 0) fail("argument error without the program's name");
  if (!ends_with(line, "; see mpeph --help")) fail("argument error not pointing to --help");
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fail("control character in the line");
  }
}

// The run's settings from the input's command line (one argument a line):
// nothing when they give no run (help, version, a wrong argument, whose
// line is checked) or name a file outside the run's folder.
inline std::optional<driver::RunOptions> command_line_options(std::string_view text) {
  std::vector<std::string_view> arguments;
  while (!text.empty() && arguments.size() < 32) {
    const std::size_t end = text.find('\n');
    arguments.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  const driver::CommandLine line = driver::parse_command_line(arguments);
  if (line.kind == driver::CommandLine::Kind::error) check_argument_error(line.error);
  if (line.kind != driver::CommandLine::Kind::run) return std::nullopt;
  const driver::RunOptions& o = line.options;
  if (o.element_path && *o.element_path != driver::kStandardInputPath &&
      !plain_file_name(*o.element_path)) {
    return std::nullopt;
  }
  if (o.table_path && !plain_file_name(*o.table_path)) return std::nullopt;
  return o;
}

// A run's settings and its files in the run's folder: ELS.IN and EPH.OUT
// or those the command line names; with "--elements -" the element bytes
// are standard input.
struct RunFiles {
  driver::RunOptions settings;
  bool elements_from_input = false;
  std::string element_file;
  std::string table_file;
  bool same_file() const { return !elements_from_input && element_file == table_file; }
};

// The files of the input's run, emptied (removed) for it; nothing when its
// command line gives no run (command_line_options).
inline std::optional<RunFiles> prepare_run_files(const SplitInput& input) {
  RunFiles files;
  if (!input.arguments.empty()) {
    const std::optional<driver::RunOptions> given = command_line_options(input.arguments);
    if (!given) return std::nullopt;
    files.settings = *given;
  }
  const driver::RunOptions& o = files.settings;
  files.elements_from_input = o.element_path == driver::kStandardInputPath;
  const std::string& dir = work_directory();
  files.element_file =
      dir + "/" + (o.element_path && !files.elements_from_input ? *o.element_path : "ELS.IN");
  files.table_file = dir + "/" + o.table_path.value_or("EPH.OUT");
  for (const std::string& path :
       {dir + "/ELS.IN", dir + "/EPH.OUT", files.element_file, files.table_file}) {
    remove_entry(path);
  }
  return files;
}

// The Julian Date that a row's printed date (columns 1-13: "YYYY MM DD.dd"
// or "YYYY MM DD") stands for; nothing when the columns are no date.
inline std::optional<double> printed_row_date(std::string_view row) {
  const auto number = [&row](std::size_t first, std::size_t width) -> std::optional<int> {
    int value = 0;
    bool any = false;
    for (std::size_t i = first; i < first + width; ++i) {
      if (row[i] == ' ') continue;
      if (row[i] < '0' || row[i] > '9') return std::nullopt;
      value = value * 10 + (row[i] - '0');
      any = true;
    }
    return any ? std::optional<int>(value) : std::nullopt;
  };
  const auto year = number(0, 4);
  const auto month = number(5, 2);
  const auto day = number(8, 2);
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
  if (*day > time::days_in_month(*year, *month)) return std::nullopt;
  if (time::dropped_at_reform(*year, *month, *day)) return std::nullopt;
  double fraction = 0.0;
  if (row[10] == '.') {
    const auto hundredths = number(11, 2);
    if (!hundredths) return std::nullopt;
    fraction = *hundredths / 100.0;
  } else if (row.substr(10, 3) != "   ") {
    return std::nullopt;
  }
  return time::calendar_to_jd(*year, *month, *day + fraction);
}

// The rows of a table given by --from, --to and --step: row k (from 0) is
// printed with the date start + k * step, to the hundredth of a day; the
// first is the initial date's, none lies past the final date (beyond the
// tolerance of the last place), and a table written to its end has the
// last row the steps reach.  `table` is checked_table_lines' text.
inline void check_row_dates(const std::string& table, const driver::TableSpan& span,
                            bool written_to_its_end) {
  constexpr double kHalfHundredth = 0.005 + 1e-6;
  constexpr double kReach = 1e-9;
  std::uint64_t k = 0;
  std::size_t start = 0;
  for (std::size_t index = 0; start < table.size(); ++index) {
    const std::size_t end = std::min(table.find("\r\n", start), table.size());
    const std::string_view line = std::string_view(table).substr(start, end - start);
    start = end + 2;
    if (index < 2) continue;
    const double expected = span.start_jd + static_cast<double>(k) * span.step_days;
    if (k > 0 && expected > span.end_jd + kReach) fail("a row past the final date");
    const std::optional<double> printed = printed_row_date(line);
    if (!printed) fail("a row whose date is no date of the calendar");
    if (std::fabs(*printed - expected) > kHalfHundredth) fail("a row not dated start + k * step");
    ++k;
  }
  if (!written_to_its_end) return;
  if (k == 0) fail("a table written to its end without a row");
  const double next = span.start_jd + static_cast<double>(k) * span.step_days;
  const double tolerance = std::fmin(kReach, span.step_days / 2.0);
  if (next <= span.end_jd + tolerance) fail("a row the steps reach is missing");
}

// Standard error holds no C1 control (bytes 0x80 to 0x9F, raw or as the two
// bytes of their UTF-8 form) and only well-formed UTF-8.
inline void check_no_c1_controls(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) fail("a byte of no UTF-8 on standard error");
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
        fail("a byte of no UTF-8 on standard error");
      }
    }
    if (lead == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
      fail("a C1 control on standard error");
    }
    i += length;
  }
}

}  // namespace mpeph::fuzz
