// Fuzz target: mpeph's command line, the arguments being the input's lines.
// Whatever the arguments, the reading ends in a run, the help, the version
// or one error line; a run's settings keep the rules of the options (a span
// in order with a positive step and at most ten million rows, each row's
// date one that prints as a date, a site on the
// Earth, a site only with Universal Time), and an error line is one line
// that starts with the program's name and points to --help.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "driver/table_dates.h"
#include "fuzz_fail.h"

namespace {

using mpeph::driver::CommandLine;
using mpeph::fuzz::fail;

void check_error(const std::string& line) {
  if (line.rfind("mpeph: ", 0) != 0) fail("error line without the program's name");
  const std::string_view end = "; see mpeph --help";
  if (line.size() < end.size() || line.compare(line.size() - end.size(), end.size(), end) != 0) {
    fail("error line not pointing to --help");
  }
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fail("control character in the line");
  }
}

void check_run(const mpeph::driver::RunOptions& o) {
  if (o.span) {
    const auto& s = *o.span;
    if (!std::isfinite(s.start_jd) || !std::isfinite(s.end_jd) || !(s.start_jd <= s.end_jd)) {
      fail("span out of order");
    }
    if (!(s.step_days > 0.0) || !std::isfinite(s.step_days)) fail("step not positive");
    if (!((s.end_jd - s.start_jd) / s.step_days < mpeph::driver::kMaxTableRows)) {
      fail("more rows than allowed");
    }
    if (s.rule != mpeph::driver::DateRule::multiples_of_step) fail("a sum of steps");
    if (mpeph::driver::first_unprintable_row(s)) fail("a row whose date would print as no date");
  }
  if (o.site) {
    if (!(std::fabs(o.site->latitude_deg) <= 90.0)) fail("latitude beyond a pole");
    if (!(o.site->longitude_deg >= -180.0 && o.site->longitude_deg <= 360.0)) {
      fail("longitude out of range");
    }
    if (!std::isfinite(o.site->height_m)) fail("height not finite");
    if (o.time_scale != mpeph::table::TimeScale::universal) fail("a site without UT");
  }
  if (o.element_path && o.element_path->empty()) fail("empty element path");
  if (o.table_path && (o.table_path->empty() || *o.table_path == "-")) fail("bad table path");
  if (o.element_path == mpeph::driver::kStandardInputPath && !o.span) {
    fail("standard input without dates");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size() && lines.size() < 64) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (text.empty()) lines.clear();
  const std::vector<std::string_view> arguments(lines.begin(), lines.end());
  const CommandLine line = mpeph::driver::parse_command_line(arguments);
  if (line.kind == CommandLine::Kind::error) {
    check_error(line.error);
  } else if (line.kind == CommandLine::Kind::run) {
    check_run(line.options);
  }
  return 0;
}
