// mpeph-chart: draws a table of mpeph (EPH.OUT) as an SVG chart of the
// object's path among the stars of 1950.0.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "chart/sky.h"
#include "chart/table.h"

#ifndef MPEPH_VERSION
#define MPEPH_VERSION "unknown"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadTable = 1;
constexpr int kExitUsage = 2;

constexpr const char* kDefaultStars = "/usr/share/xplanet/stars/BSC";
constexpr const char* kDefaultFigures = "/usr/share/xplanet/arcs/constellations";

constexpr const char* kUsage =
    R"(Usage: mpeph-chart [options] [EPH.OUT] > chart.svg

Draws a table written by mpeph (EPH.OUT, or standard input when no file is
named) as one SVG document: the object's path among the stars on a
stereographic chart of the mean equator and equinox 1950.0 (north up, east
left), a tick at every row, date labels and arrows for the direction of
motion; under it a plot of V and of the elongation from the Sun against the
date, with the brightest date and the date nearest opposition marked.

Options:
  --label-every N        a date label every N rows (default: the smallest of
                         1, 2, 3, 5, 10, 20, ... whose labels do not overlap;
                         a label that would overlap is left out)
  --stars FILE           stars from FILE instead of /usr/share/xplanet/stars/BSC
                         (per line: declination in degrees, right ascension in
                         hours, magnitude, J2000.0; "#" starts a comment)
  --constellations FILE  constellation figures from FILE instead of
                         /usr/share/xplanet/arcs/constellations (per line: the
                         declination and right ascension in hours of both ends
                         of a segment, J2000.0)
  -h, --help             this text
  --version              the version

The star data are those of Debian's xplanet package (apt-get install xplanet);
without them the chart is drawn without stars and says so.

Exit status: 0 chart written, 1 the input is not a table of mpeph (the
message names the line), 2 bad arguments, a file that cannot be read, or the
chart could not be written.
)";

struct Arguments {
  std::string table;  // empty: standard input
  std::optional<std::string> stars;
  std::optional<std::string> figures;
  int label_every = 0;
  bool help = false;
  bool version = false;
};

int usage_error(const std::string& message) {
  std::cerr << "mpeph-chart: " << message << " (mpeph-chart --help lists the options)\n";
  return kExitUsage;
}

std::optional<int> positive_count(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// The arguments, or the exit status of a bad one (its message written).
std::optional<int> parse_arguments(int argc, char** argv, Arguments& args) {
  bool table_named = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    const bool takes_value = a == "--label-every" || a == "--stars" || a == "--constellations";
    if (takes_value && k + 1 >= argc) return usage_error(std::string(a) + " needs a value");
    if (a == "-h" || a == "--help") {
      args.help = true;
    } else if (a == "--version") {
      args.version = true;
    } else if (a == "--label-every") {
      const auto n = positive_count(argv[++k]);
      if (!n)
        return usage_error("--label-every wants a whole number of rows from 1, not \"" +
                           std::string(argv[k]) + "\"");
      args.label_every = *n;
    } else if (a == "--stars") {
      args.stars = argv[++k];
    } else if (a == "--constellations") {
      args.figures = argv[++k];
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option \"" + std::string(a) + "\"");
    } else if (table_named) {
      return usage_error("one table at a time: unexpected \"" + std::string(a) + "\"");
    } else {
      args.table = a;
      table_named = true;
    }
  }
  return std::nullopt;
}

// One data file: its items, an empty list when the package's file is
// missing (`found` false), nothing when a file named on the command line
// cannot be read.  Unreadable lines are reported and skipped.
template <typename Item, typename Reader>
std::optional<std::vector<Item>> load_items(const std::optional<std::string>& named,
                                            const char* fallback, std::string_view what,
                                            std::string_view form, Reader reader, bool& found) {
  const std::string path = named.value_or(fallback);
  const std::optional<std::string> text = mpeph::chart::read_file(path);
  found = text.has_value();
  if (!text) {
    if (!named) return std::vector<Item>{};
    std::cerr << "mpeph-chart: cannot read the " << what << " file " << path << "\n";
    return std::nullopt;
  }
  mpeph::chart::Catalogue<Item> read = reader(*text);
  if (read.bad_lines > 0) {
    std::cerr << "mpeph-chart: " << path << " line " << read.first_bad_line << ": not " << form
              << "; " << read.bad_lines << " such line(s) skipped\n";
  }
  return std::move(read.items);
}

// Loads the stars and the figures; a file named on the command line must be
// readable, the package's files may be missing.
std::optional<mpeph::chart::StarData> load_sky(const Arguments& args) {
  using namespace mpeph::chart;
  StarData data;
  bool found = false;
  auto stars = load_items<Star>(args.stars, kDefaultStars, "star",
                                "a star (declination, right ascension in hours, magnitude)",
                                read_stars, found);
  if (!stars) return std::nullopt;
  data.stars = std::move(*stars);
  const std::string star_path = args.stars.value_or(kDefaultStars);
  if (data.stars.empty()) {
    data.note = found ? "No stars were found in " + star_path + "."
                      : "No stars were found (" + star_path +
                            " is missing): install Debian's xplanet package "
                            "(apt-get install xplanet) or name a star file with --stars FILE.";
    std::cerr << "mpeph-chart: " << data.note << "\n";
  } else {
    data.note = "Stars: " + std::to_string(data.stars.size()) + " from " + star_path +
                " (J2000.0, precessed to 1950.0), disc size by magnitude.";
  }
  auto figures = load_items<Segment>(
      args.figures, kDefaultFigures, "constellation",
      "a segment (declination and right ascension in hours of both ends)", read_figures, found);
  if (!figures) return std::nullopt;
  data.figures = std::move(*figures);
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (const auto status = parse_arguments(argc, argv, args)) return *status;
  if (args.help) {
    std::cout << kUsage;
    return std::cout.flush() ? kExitOk : kExitUsage;
  }
  if (args.version) {
    std::cout << "mpeph-chart " << MPEPH_VERSION << "\n";
    return std::cout.flush() ? kExitOk : kExitUsage;
  }

  std::string text;
  std::string source = "standard input";
  if (args.table.empty() || args.table == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    source = args.table;
    const auto file = mpeph::chart::read_file(args.table);
    if (!file) {
      std::cerr << "mpeph-chart: cannot read " << args.table << "\n";
      return kExitUsage;
    }
    text = *file;
  }
  const auto table = mpeph::chart::read_table(text);
  if (const auto* e = std::get_if<mpeph::chart::TableError>(&table)) {
    std::cerr << "mpeph-chart: " << source << " line " << e->line << ": " << e->message << "\n";
    return kExitBadTable;
  }
  const auto sky = load_sky(args);
  if (!sky) return kExitUsage;
  const mpeph::chart::Chart chart = mpeph::chart::draw_chart(
      std::get<mpeph::chart::Table>(table), *sky, {.label_every = args.label_every});
  std::cout << chart.svg;
  if (!std::cout.flush()) {
    std::cerr << "mpeph-chart: the chart could not be written\n";
    return kExitUsage;
  }
  return kExitOk;
}
