// Fuzz target: mpeph-chart's catalogue readers on any bytes, and the whole
// chart drawn with what they take.  The input is cut at each line
// "==next==" into the texts of, in turn: a star file of the free form, a
// star file of the catalogue's fixed columns, a figure file, a file of
// constellation names, of boundaries and of the Milky Way.  Each item taken
// must lie on the sphere; the finder view of a fixed table (Ceres, 1989
// October 11, 6h 13m +21 40', a field of 1 degree) among them must be a
// well-formed XML document (checked in-process).  A finder view draws a
// small document, so that an execution is spent on the readers and on the
// items in view, not on the grid of a whole chart.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/catalogues.h"
#include "chart/chart.h"
#include "chart/table.h"
#include "fuzz_fail.h"
#include "xml_check.h"

namespace {

using mpeph::chart::SkyPlace;
using mpeph::fuzz::fail;

constexpr std::string_view kNext = "\n==next==\n";
constexpr double kFinderField = 1.0;

constexpr std::string_view kTable =
    "00001    \r\n"
    "Date    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V  \r\n"
    "1989 10 01    06 06.21   +21 20.2    2.430    2.720    95.8    21.5     8.5\r\n"
    "1989 10 11    06 13.18   +21 39.9                                          \r\n"
    "1989 10 21    06 17.94   +22 02.6    2.157    2.704   112.9    19.8     8.2\r\n"
    "\x1a";

void check_place(const SkyPlace& p) {
  if (!(p.ra >= 0.0 && p.ra <= 2.0 * M_PI) || !(std::fabs(p.dec) <= M_PI / 2.0 + 1e-12)) {
    fail("an item off the sphere");
  }
}

template <typename Item>
void check_counts(const mpeph::chart::Catalogue<Item>& c) {
  if (c.bad_lines < 0 || (c.bad_lines > 0) != (c.first_bad_line > 0)) fail("bad line counts");
}

std::vector<std::string_view> parts_of(std::string_view input) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t cut = input.find(kNext);
    parts.push_back(input.substr(0, cut));
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + kNext.size());
  }
  parts.resize(6);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mpeph::chart;
  static const Table table = std::get<Table>(read_table(kTable));
  static const SkyFrame frame = sky_frame(table);
  const std::vector<std::string_view> parts =
      parts_of(std::string_view(reinterpret_cast<const char*>(data), size));

  StarData sky;
  sky.limit = star_limit(table, std::nullopt);
  const Catalogue<Star> free_form = read_stars(parts[0], frame);
  const Catalogue<Star> fixed = read_star_catalogue(parts[1], frame, sky.limit);
  const Catalogue<Segment> figures = read_figures(parts[2], frame);
  const Catalogue<ConstellationName> names = read_constellation_names(parts[3], frame);
  const Catalogue<Outline> boundaries = read_boundaries(parts[4], frame);
  const Catalogue<Outline> milky_way = read_milky_way(parts[5], frame);
  check_counts(free_form);
  check_counts(fixed);
  check_counts(figures);
  check_counts(names);
  check_counts(boundaries);
  check_counts(milky_way);
  for (const auto* stars : {&free_form, &fixed}) {
    for (const Star& s : stars->items) {
      check_place(s.place);
      if (!std::isfinite(s.magnitude)) fail("a magnitude not finite");
      sky.stars.push_back(s);
    }
  }
  for (const Segment& s : figures.items) {
    check_place(s.from);
    check_place(s.to);
  }
  for (const ConstellationName& n : names.items) check_place(n.place);
  for (const auto* outlines : {&boundaries, &milky_way}) {
    for (const Outline& o : outlines->items) {
      for (const SkyPlace& p : o.points) check_place(p);
    }
  }
  sky.figures = figures.items;
  sky.names = names.items;
  sky.boundaries = boundaries.items;
  sky.milky_way = milky_way.items;
  sky.star_source = "fuzz";
  ChartOptions finder;
  finder.finder_row = 1;
  finder.field_degrees = kFinderField;
  const std::string svg = draw_chart(table, sky, finder).svg;
  const std::string fault = mpeph::fuzz::XmlCheck::fault_of(svg);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    fail("the chart is not well-formed XML");
  }
  return 0;
}
