// mpeph-chart: draws a table of mpeph (EPH.OUT) as an SVG chart of the
// object's path among the stars, in the equinox of the table.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart/catalogues.h"
#include "chart/chart.h"
#include "chart/input_file.h"
#include "chart/night.h"
#include "chart/sky.h"
#include "chart/svg_text.h"
#include "chart/table.h"
#include "text/date_text.h"

#ifndef MPEPH_VERSION
// A build that sets this must give a quoted string literal: main pastes it between two others,
// which a number or an unquoted word would break.
#define MPEPH_VERSION "unknown"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadTable = 1;
constexpr int kExitUsage = 2;

// Looked for when no option names a file; their absence does not stop the chart. kUsage spells out
// the two star paths and the figure path again, so a change here needs one there.
constexpr const char* kDefaultCatalogue = "/usr/share/kstars/stars.dat";
constexpr const char* kDefaultNames = "/usr/share/kstars/cnames.dat";
constexpr const char* kDefaultBoundaries = "/usr/share/kstars/cbounds.dat";
constexpr const char* kDefaultMilkyWay = "/usr/share/kstars/milkyway.dat";
constexpr const char* kDefaultStars = "/usr/share/xplanet/stars/BSC";
constexpr const char* kDefaultFigures = "/usr/share/xplanet/arcs/constellations";

// A raw string, printed as it stands by --help. The ranges and default paths in it are plain text,
// not built from the constants, so a changed bound has to be edited here as well.
constexpr const char* kUsage =
    R"(Usage: mpeph-chart [options] [EPH.OUT] > chart.svg

Draws a table written by mpeph (EPH.OUT, or standard input when no file is
named) as one SVG document: the object's path among the stars on a
stereographic chart of the mean equator and equinox of the table, 1950.0 or
J2000.0 as its heading says (north up, east left), a tick at every row, date
labels and arrows for the direction of motion (a long path in several
panels, each a chart of its own stretch); under it a plot of V and of the
elongation from the Sun against the date, with the brightest date and the
date nearest opposition marked.

Options:
  --label-every N        a date label every N rows (default: the smallest of
                         1, 2, 3, 5, 10, 20, ... whose labels do not overlap;
                         a label that would overlap is left out)
  --limit MAG            stars to magnitude MAG (default: one magnitude
                         fainter than the object's faintest V, from 6.5 to
                         9.0; where stars crowd, the faintest are left out)
  --at DATE              a finder view instead of the chart of the path: the
                         sky round the object on that date of the table
                         (YYYY-MM-DD, YYYY-MM-DD.ddddd or YYYY-MM-DDTHH:MM[:SS],
                         as mpeph takes dates), with the neighbouring rows, a
                         scale bar, north and east
  --field DEG            the finder view's field, degrees across (1 to 20,
                         default 5)
  --stars FILE           stars from FILE instead of /usr/share/kstars/stars.dat
                         (or /usr/share/xplanet/stars/BSC when it is missing):
                         either the fixed columns of the former (J2000.0
                         place, proper motion in mas/yr, magnitude, names) or
                         the free form of the latter (per line: declination
                         in degrees, right ascension in hours, magnitude,
                         J2000.0; "#" starts a comment)
  --title TEXT           the title instead of the object's name
  --constellations FILE  constellation figures from FILE instead of
                         /usr/share/xplanet/arcs/constellations (per line: the
                         declination and right ascension in hours of both ends
                         of a segment, J2000.0)
  -h, --help             this text
  --version              the version

The stars (to magnitude 9), constellation names, boundaries and the Milky
Way come from Debian's kstars-data package (apt-get install kstars-data),
the constellation figures from xplanet (apt-get install xplanet); the stars
are carried by their proper motion to the middle of the table's span and,
for a table of 1950.0, precessed to 1950.0.  Without the packages the chart
is drawn without them and says so.

Exit status: 0 chart written, 1 the input is not a table of mpeph or is
larger than a chart can show (the message names the line), 2 bad arguments,
a file that cannot be read, or the chart could not be written.
)";

struct Arguments {
  std::string table;  // empty: standard input
  std::optional<std::string> stars;
  std::optional<std::string> figures;
  int label_every = 0;
  std::optional<double> limit;
  std::optional<double> at_jd;  // --at: the date of the finder view
  std::string at_text;
  std::optional<double> field;  // --field: its width, degrees
  std::optional<std::string> title;
  bool help = false;
  bool version = false;
};

int usage_error(const std::string& message) {
  std::cerr << "mpeph-chart: " << message << " (mpeph-chart --help lists the options)\n";
  return kExitUsage;
}

// A whole number from 1, taking up the whole text. The test on end rejects trailing characters:
// "5x" parses as 5 but stops one character short. "0" and "-3" fail on value, and a number too
// large for int sets ec.
std::optional<int> positive_count(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

constexpr double kLeastLimit = -1.0;
constexpr double kGreatestLimit = 12.0;
// The bounds above as the error message prints them; a change to one of the numbers needs the same
// change here.
constexpr const char* kLeastLimitText = "-1";
constexpr const char* kGreatestLimitText = "12";

// A number from least to greatest, the whole text.
std::optional<double> bounded_number(std::string_view text, double least, double greatest) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The comparisons are negated so that a NaN, which from_chars accepts as "nan", is refused: both
  // value >= least and value <= greatest are false for it. Written as value < least || value >
  // greatest, the test would let it pass.
  if (ec != std::errc{} || end != text.data() + text.size() || !(value >= least) ||
      !(value <= greatest)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> magnitude_limit(std::string_view text) {
  return bounded_number(text, kLeastLimit, kGreatestLimit);
}

// The arguments, or the exit status of a bad one (its message written).
std::optional<int> parse_arguments(int argc, char** argv, Arguments& args) {
  bool table_named = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    const bool takes_value = a == "--label-every" || a == "--stars" || a == "--constellations" ||
                             a == "--limit" || a == "--at" || a == "--field" || a == "--title";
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
    } else if (a == "--limit") {
      const auto m = magnitude_limit(argv[++k]);
      if (!m)
        return usage_error("--limit wants a magnitude from " + std::string(kLeastLimitText) +
                           " to " + kGreatestLimitText + ", not \"" + std::string(argv[k]) + "\"");
      args.limit = *m;
    } else if (a == "--at") {
      args.at_text = argv[++k];
      args.at_jd = mpeph::text::parse_date(args.at_text);
      if (!args.at_jd)
        return usage_error("--at wants a date " + std::string(mpeph::text::kDateForms) +
                           ", not \"" + args.at_text + "\"");
    } else if (a == "--field") {
      args.field = bounded_number(argv[++k], mpeph::chart::kLeastFinderField,
                                  mpeph::chart::kGreatestFinderField);
      if (!args.field)
        return usage_error("--field wants degrees from 1 to 20, not \"" + std::string(argv[k]) +
                           "\"");
    } else if (a == "--site") {
      return usage_error(
          "--site is not needed: a table of mpeph --site names its site on its first line");
    } else if (a == "--title") {
      args.title = argv[++k];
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

// The text of a package's data file (nothing when it is missing), and
// where it was looked for.
struct PackageFile {
  std::string path;
  std::optional<std::string> text;
};

PackageFile package_file(const char* path) { return {path, mpeph::chart::read_file(path)}; }

// One line on standard error: "mpeph-chart: FILE: what".
void tell(std::string_view file, std::string_view what) {
  std::cerr << "mpeph-chart: " << file << ": " << what << "\n";
}

// The text of a file named on the command line, or nothing (its failure
// told, with the system's reason).
std::optional<std::string> named_file(const std::string& path) {
  auto text = mpeph::chart::read_input_file(path, mpeph::chart::kMaxCatalogueBytes);
  if (const auto* failure = std::get_if<mpeph::chart::FileFailure>(&text)) {
    tell(path, mpeph::chart::failure_text(*failure));
    return std::nullopt;
  }
  // std::get gives an lvalue, so without the move the whole text would be copied into the result.
  return std::move(std::get<std::string>(text));
}

// Thrown (and caught in main) when a catalogue holds more items than a chart
// can show: its line is written, the exit status is 2.
struct TooManyItems {};

// Reports the lines of a data file that could not be read; refuses one
// beyond the bound of items.
template <typename Item>
std::vector<Item> items_of(const std::string& path, mpeph::chart::Catalogue<Item> read,
                           std::string_view form) {
  if (read.too_many) {
    tell(path, "more than " + std::to_string(mpeph::chart::kMaxCatalogueItems) +
                   " items, more than a chart can show");
    // Passes up through load_sky to the handler in draw, which turns it into the exit status; the
    // message is already written.
    throw TooManyItems{};
  }
  if (read.bad_lines > 0) {
    tell(path, "line " + std::to_string(read.first_bad_line) + ": not " + std::string(form) + "; " +
                   std::to_string(read.bad_lines) + " such line(s) skipped");
  }
  return std::move(read.items);
}

// The stars: a file named with --stars (either form), else the package
// catalogue to magnitude 9, else xplanet's Bright Star Catalogue.
std::optional<std::string> load_stars(const Arguments& args, const mpeph::chart::SkyFrame& frame,
                                      double limit, std::vector<mpeph::chart::SkyCap> caps,
                                      mpeph::chart::StarData& data) {
  using namespace mpeph::chart;
  std::string path;
  std::optional<std::string> text;
  if (args.stars) {
    path = *args.stars;
    text = named_file(path);
    if (!text) return std::nullopt;
  } else {
    for (const char* candidate : {kDefaultCatalogue, kDefaultStars}) {
      path = candidate;
      text = read_file(path);
      if (text) break;
    }
  }
  if (!text) {
    data.note = "No stars were found (" + std::string(kDefaultCatalogue) + " and " + kDefaultStars +
                " are missing): install Debian's kstars-data package (apt-get install "
                "kstars-data) or name a star file with --stars FILE.";
    std::cerr << "mpeph-chart: " << data.note << "\n";
    return path;
  }
  data.proper_motions = is_star_catalogue(*text);
  // Only the stars of the parts of the sky the charts show are brought to
  // the frame: a chart of a few degrees needs a few of the catalogue's stars.
  StarRegion region{std::move(caps)};
  data.stars = items_of(path, read_any_stars(*text, frame, limit, &region),
                        "a star (the catalogue's fixed columns, or declination, right ascension "
                        "in hours, magnitude)");
  data.faintest_passed_over = region.faintest_passed_over;
  if (data.stars.empty() && region.passed_over == 0) {
    data.note = "No stars were found in " + path + ".";
    std::cerr << "mpeph-chart: " << data.note << "\n";
  }
  return path;
}

// Loads the stars and the figures; a file named on the command line must be
// readable, the package's files may be missing.
std::optional<mpeph::chart::StarData> load_sky(const Arguments& args,
                                               const mpeph::chart::Table& table,
                                               std::vector<mpeph::chart::SkyCap> caps) {
  using namespace mpeph::chart;
  StarData data;
  const SkyFrame frame = sky_frame(table);
  data.limit = star_limit(table, args.limit);
  const auto star_path = load_stars(args, frame, data.limit, std::move(caps), data);
  if (!star_path) return std::nullopt;
  data.star_source = *star_path;

  const std::string figure_path = args.figures.value_or(kDefaultFigures);
  const std::optional<std::string> figures =
      args.figures ? named_file(figure_path) : read_file(figure_path);
  if (!figures && args.figures) return std::nullopt;
  if (figures) {
    data.figures = items_of(figure_path, read_figures(*figures, frame),
                            "a segment (declination and right ascension in hours of both ends)");
  }
  if (const PackageFile f = package_file(kDefaultNames); f.text) {
    data.names = items_of(f.path, read_constellation_names(*f.text, frame),
                          "a constellation name (hhmmss sddmmss, abbreviation, name)");
  }
  if (const PackageFile f = package_file(kDefaultBoundaries); f.text) {
    data.boundaries = items_of(f.path, read_boundaries(*f.text, frame),
                               "a boundary point (right ascension in hours, declination)");
  }
  if (const PackageFile f = package_file(kDefaultMilkyWay); f.text) {
    data.milky_way = items_of(f.path, read_milky_way(*f.text, frame),
                              "an outline point (M, S or D, right ascension, declination)");
  } else {
    data.milky_way_missing = f.path;
  }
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
    // Too large a table counts as bad input, status 1, because the file could be read; failing to
    // open or read it is status 2.
    return failure->too_large ? kExitBadTable : kExitUsage;
  }
  return std::move(std::get<std::string>(text));
}

// The line of an output that failed: status 2.
int output_failed() {
  // Copied before anything is written to std::cerr, which may change errno.
  const int error = errno;
  std::cerr << "mpeph-chart: cannot write to standard output";
  if (error != 0) std::cerr << " (" << std::strerror(error) << ")";
  std::cerr << "\n";
  return kExitUsage;
}

// Writes the chart, the usage or the version: status 0, or 2 with a line
// when standard output cannot take it.
int write_out(std::string_view text) {
  // The stream keeps no reason for a failure, so errno is cleared first; a value left by an
  // earlier call, for instance on a missing package file, could otherwise be printed as the cause.
  errno = 0;
  std::cout << text;
  // The text may still sit in the stream's buffer after the insertion. Flushing here brings a full
  // disk to light while the exit status can still be chosen.
  return std::cout.flush() ? kExitOk : output_failed();
}

// Draws the table read; the exit status.
int draw(const Arguments& args, const mpeph::chart::Table& table) {
  mpeph::chart::ChartOptions options;
  options.label_every = args.label_every;
  options.title = args.title;
  if (args.at_jd) {
    options.finder_row = mpeph::chart::row_at(table, *args.at_jd);
    if (!options.finder_row) {
      return usage_error("--at " + args.at_text + ": the table has no row of that date (" +
                         mpeph::chart::date_label(table.rows.front(), true) + " to " +
                         mpeph::chart::date_label(table.rows.back(), true) + ")");
    }
    options.field_degrees = args.field.value_or(options.field_degrees);
  }
  std::optional<mpeph::chart::StarData> sky;
  try {
    sky = load_sky(args, table, mpeph::chart::drawn_caps(table, options));
  } catch (const TooManyItems&) {
    return kExitUsage;
  }
  if (!sky) return kExitUsage;
  return write_out(mpeph::chart::draw_chart(table, *sky, options).svg);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (mpeph-chart T.OUT | head) makes the write fail
  // with EPIPE, which ends the run with its line and status 2.
  std::signal(SIGPIPE, SIG_IGN);
  Arguments args;
  if (const auto status = parse_arguments(argc, argv, args)) return *status;
  if (args.help) return write_out(kUsage);
  if (args.version) return write_out("mpeph-chart " MPEPH_VERSION "\n");
  if (args.field && !args.at_jd) return usage_error("--field needs --at DATE");

  const bool standard_input = args.table.empty() || args.table == "-";
  const std::string source = standard_input ? "standard input" : args.table;
  const auto text = read_table_text(source, standard_input);
  if (const int* status = std::get_if<int>(&text)) return *status;
  const auto table = mpeph::chart::read_table(std::get<std::string>(text));
  if (const auto* e = std::get_if<mpeph::chart::TableError>(&table)) {
    tell(source, "line " + std::to_string(e->line) + ": " + e->message);
    return kExitBadTable;
  }
  const auto& drawn = std::get<mpeph::chart::Table>(table);
  // A night's table is drawn as the night: the object's altitude against the time.
  if (drawn.night && !args.at_jd) return write_out(mpeph::chart::draw_night(drawn));
  return draw(args, drawn);
}
