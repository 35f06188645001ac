// Fuzz target: what the Python module's entry points take from a caller, as
// text: an element line (ELS.IN, or a catalogue's after "mpc:"), the dates,
// the step, the equinox and the site (the input's lines; a date line "jd:X"
// is the Julian Date X).  Whatever they hold, the module's reading ends in
// elements and a table, or in one mistake: plain words of one line without
// control characters and the status of the program's end (1, 2 or 3).  A
// table that is made is whole: the classic text ends with its Ctrl-Z, and
// the rows of its dates are one per table date, or the same mistake.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classic_text.h"
#include "element_set.h"
#include "fuzz_fail.h"
#include "object_rows.h"
#include "run_options.h"

namespace {

using mpeph::fuzz::fail;
using namespace mpeph::python;

// The most rows a fuzzed table may have: enough to reach every row form,
// few enough to keep each input quick.
constexpr double kMostRows = 40.0;

void check_error(const RequestError& error) {
  if (error.words.empty()) fail("a mistake without words");
  for (const char c : error.words) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fail("control character in the words");
  }
  if (error.status < 1 || error.status > 3) fail("a status the program does not give");
}

DateArgument date_of(const std::string& line) {
  if (line.rfind("jd:", 0) != 0) return line;
  double jd = 0.0;
  std::from_chars(line.data() + 3, line.data() + line.size(), jd);
  return jd;
}

std::vector<std::string> lines_of(std::string_view text, std::size_t most) {
  std::vector<std::string> lines;
  while (lines.size() < most) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  lines.resize(most);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      lines_of(std::string_view(reinterpret_cast<const char*>(data), size), 7);
  const bool mpc = lines[0].rfind("mpc:", 0) == 0;
  const auto set = mpc ? element_set_of_mpc_line(lines[0].substr(4), "catalogue", 1)
                       : element_set_of_els_line(lines[0]);
  if (const RequestError* error = std::get_if<RequestError>(&set)) {
    check_error(*error);
    return 0;
  }
  TableRequest request{
      date_of(lines[1]), date_of(lines[2]),
      lines[3],          lines[4],
      lines[5] == "ut",  lines[6].empty() ? std::nullopt : std::optional<std::string>(lines[6])};
  const auto options = run_options(request);
  if (const RequestError* error = std::get_if<RequestError>(&options)) {
    check_error(*error);
    return 0;
  }
  const auto& run = std::get<mpeph::driver::RunOptions>(options);
  if (!run.span) fail("options without a span");
  if ((run.span->end_jd - run.span->start_jd) / run.span->step_days > kMostRows) return 0;
  const ElementSet& elements = std::get<ElementSet>(set);
  const auto text = classic_text(elements, run);
  if (const RequestError* error = std::get_if<RequestError>(&text)) {
    check_error(*error);
  } else {
    const std::string& file = std::get<ClassicText>(text).table_file;
    if (file.empty() || file.back() != '\x1a') fail("a table file without its Ctrl-Z");
  }
  const TablePlan plan = table_plan(run);
  const auto rows = object_rows(elements, plan);
  if (const RequestError* error = std::get_if<RequestError>(&rows)) {
    check_error(*error);
  } else if (std::get<ObjectRows>(rows).rows.size() != plan.dates.size()) {
    fail("rows missing from a table that was made");
  }
  return 0;
}
