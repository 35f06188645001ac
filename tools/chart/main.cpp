// mpeph-chart: draws a table of mpeph (EPH.OUT) as an SVG chart of the
// object's path among the stars of 1950.0.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart/chart.h"
#include "chart/input_file.h"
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

Exit status: 0 chart written, 1 the input is not a table of mpeph or is
larger than a chart can show (the message names the line), 2 bad arguments,
a file that cannot be read, or the chart could not be written.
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

// One line on standard error: "mpeph-chart: FILE: what".
void tell(std::string_view file, std::string_view what) {
  std::cerr << "mpeph-chart: " << file << ": " << what << "\n";
}

// One data file: its items; an empty list and a note when the package's
// file cannot be read (`note`); nothing when a file named on the command
// line cannot be read, or holds more than can be drawn (its message
// written).  Unreadable lines are reported and skipped.
template <typename Item, typename Reader>
std::optional<std::vector<Item>> load_items(const std::optional<std::string>& named,
                                            const char* fallback, std::string_view what,
                                            std::string_view form, Reader reader,
                                            std::string& note) {
  const std::string path = named.value_or(fallback);
  auto text = mpeph::chart::read_input_file(path, mpeph::chart::kMaxCatalogueBytes);
  if (const auto* failure = std::get_if<mpeph::chart::FileFailure>(&text)) {
    if (!named) {
      note = failure->error == ENOENT ? path + " is missing"
                                      : path + ": " + mpeph::chart::failure_text(*failure);
      return std::vector<Item>{};
    }
    tell(path, mpeph::chart::failure_text(*failure));
    return std::nullopt;
  }
  mpeph::chart::Catalogue<Item> read =
      reader(std::get<std::string>(text), mpeph::chart::kMaxCatalogueItems);
  if (read.too_many) {
    tell(path, "more than " + std::to_string(mpeph::chart::kMaxCatalogueItems) + " " +
                   std::string(what) + " items, more than a chart can show");
    return std::nullopt;
  }
  if (read.bad_lines > 0) {
    tell(path, "line " + std::to_string(read.first_bad_line) + ": not " + std::string(form) + "; " +
                   std::to_string(read.bad_lines) + " such line(s) skipped");
  }
  return std::move(read.items);
}

// Loads the stars and the figures; a file named on the command line must be
// readable, the package's files may be missing.
std::optional<mpeph::chart::StarData> load_sky(const Arguments& args) {
  using namespace mpeph::chart;
  StarData data;
  std::string missing;
  auto stars = load_items<Star>(args.stars, kDefaultStars, "star",
                                "a star (declination, right ascension in hours, magnitude)",
                                read_stars, missing);
  if (!stars) return std::nullopt;
  data.stars = std::move(*stars);
  const std::string star_path = args.stars.value_or(kDefaultStars);
  if (data.stars.empty()) {
    data.note = missing.empty() ? "No stars were found in " + star_path + "."
                                : "No stars were found (" + missing +
                                      "): install Debian's xplanet package "
                                      "(apt-get install xplanet) or name a star file with "
                                      "--stars FILE.";
    std::cerr << "mpeph-chart: " << data.note << "\n";
  } else {
    data.note = "Stars: " + std::to_string(data.stars.size()) + " from " + star_path +
                " (J2000.0, precessed to 1950.0), disc size by magnitude.";
  }
  std::string figures_missing;
  auto figures =
      load_items<Segment>(args.figures, kDefaultFigures, "constellation",
                          "a segment (declination and right ascension in hours of both ends)",
                          read_figures, figures_missing);
  if (!figures) return std::nullopt;
  data.figures = std::move(*figures);
  return data;
}

// The table's text, or the exit status of a table that cannot be read (its
// message written).
std::variant<std::string, int> read_table_text(const std::string& source, bool standard_input) {
  auto text = standard_input
                  ? mpeph::chart::read_input_descriptor(STDIN_FILENO, mpeph::chart::kMaxTableBytes)
                  : mpeph::chart::read_input_file(source, mpeph::chart::kMaxTableBytes);
  if (const auto* failure = std::get_if<mpeph::chart::FileFailure>(&text)) {
    tell(source, mpeph::chart::failure_text(*failure));
    return failure->too_large ? kExitBadTable : kExitUsage;
  }
  return std::move(std::get<std::string>(text));
}

// The line of an output that failed: status 2.
int output_failed() {
  const int error = errno;
  std::cerr << "mpeph-chart: cannot write to standard output";
  if (error != 0) std::cerr << " (" << std::strerror(error) << ")";
  std::cerr << "\n";
  return kExitUsage;
}

// Writes a text of its own (the usage, the version): status 0, or 2 with a
// line when standard output cannot take it.
int write_own_text(std::string_view text) {
  errno = 0;
  std::cout << text;
  if (std::cout.flush()) return kExitOk;
  return output_failed();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (const auto status = parse_arguments(argc, argv, args)) return *status;
  if (args.help) return write_own_text(kUsage);
  if (args.version) return write_own_text("mpeph-chart " MPEPH_VERSION "\n");

  const bool standard_input = args.table.empty() || args.table == "-";
  const std::string source = standard_input ? "standard input" : args.table;
  const auto text = read_table_text(source, standard_input);
  if (const int* status = std::get_if<int>(&text)) return *status;
  const auto table = mpeph::chart::read_table(std::get<std::string>(text));
  if (const auto* e = std::get_if<mpeph::chart::TableError>(&table)) {
    tell(source, "line " + std::to_string(e->line) + ": " + e->message);
    return kExitBadTable;
  }
  const auto sky = load_sky(args);
  if (!sky) return kExitUsage;
  const mpeph::chart::Chart chart = mpeph::chart::draw_chart(
      std::get<mpeph::chart::Table>(table), *sky, {.label_every = args.label_every});
  errno = 0;
  std::cout << chart.svg;
  return std::cout.flush() ? kExitOk : output_failed();
}
