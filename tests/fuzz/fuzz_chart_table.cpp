// Fuzz target: mpeph-chart's table reader on any bytes, and the whole chart
// of every table it takes.  A table taken must have its rows in order of
// date, its places on the sphere and its name within a line; its chart must
// be a well-formed XML document (checked in-process) whose numbers are all
// finite.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/chart.h"
#include "chart/table.h"
#include "fuzz_fail.h"
#include "xml_check.h"

namespace {

using mpeph::fuzz::fail;

// The rows of one input are few; a smaller bound lets its refusal be met.
constexpr std::size_t kMaxRows = 200;

void check_table(const mpeph::chart::Table& table) {
  if (table.rows.empty() || table.rows.size() > kMaxRows) fail("row count out of bounds");
  if (table.name.size() > 75 || (!table.name.empty() && table.name.back() == ' ')) {
    fail("name line not trimmed or too long");
  }
  double last_jd = -INFINITY;
  for (const mpeph::chart::TableRow& row : table.rows) {
    if (!std::isfinite(row.jd) || row.jd < last_jd) fail("rows not in order of date");
    last_jd = row.jd;
    if (!(row.ra_hours >= 0.0 && row.ra_hours < 24.0 + 1e-9))
      fail("right ascension off the circle");
    if (!(std::fabs(row.dec_degrees) <= 90.0)) fail("declination beyond a pole");
    if (row.magnitude && !std::isfinite(*row.magnitude)) fail("V not finite");
  }
}

void check_svg(const std::string& svg) {
  const std::string fault = mpeph::fuzz::XmlCheck::fault_of(svg);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    fail("the chart is not well-formed XML");
  }
  // The numbers are all in attribute values (the texts may hold anything).
  for (std::size_t at = svg.find("=\""); at != std::string::npos; at = svg.find("=\"", at)) {
    at += 2;
    const std::string_view value(svg.data() + at, svg.find('"', at) - at);
    if (value.find("nan") != std::string_view::npos ||
        value.find("inf") != std::string_view::npos) {
      fail("a number of the chart is not finite");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = mpeph::chart::read_table(text, kMaxRows);
  const auto* table = std::get_if<mpeph::chart::Table>(&read);
  if (table == nullptr) {
    const auto& e = std::get<mpeph::chart::TableError>(read);
    if (e.line < 1 || e.message.empty()) fail("an error without its line or words");
    return 0;
  }
  check_table(*table);
  mpeph::chart::StarData sky;
  sky.limit = mpeph::chart::star_limit(*table, std::nullopt);
  check_svg(mpeph::chart::draw_chart(*table, sky, {}).svg);
  return 0;
}
