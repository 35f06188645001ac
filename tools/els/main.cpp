// mpeph-els: converts published element lines (MPC one-line formats,
// J2000.0) into ELS.IN lines for mpeph (ecliptic and equinox 1950.0).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadLine = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    R"(Usage: mpeph-els [--epoch YYYY-MM-DD] [FILE]
       mpeph-els --help

Converts orbital elements as the Minor Planet Center publishes them (angles
referred to the ecliptic and equinox of J2000.0) into element lines for
mpeph's ELS.IN (ecliptic and equinox of 1950.0, epoch in 1900-1999). Reads
FILE, or standard input when FILE is absent or "-"; writes one line per input
line to standard output, each ending with CR LF. mpeph reads the first line
of ELS.IN only.

Input, one orbit per line, in either MPC one-line format:
  minor planets (MPCORB.DAT): packed designation in columns 1-7, H, G, packed
    epoch, M, argument of perihelion, node, i, e, n (deg/day), a (AU):
01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  0.88054806   1.0780378
  comets (CometEls.txt): number, orbit type and packed designation in columns
    1-12, perihelion time (year, month, day), q, e, argument of perihelion,
    node, i, epoch (YYYYMMDD), magnitude parameters:
0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629   4.0  6.0  109P/Swift-Tuttle

The orbit's pole and perihelion directions are rotated from J2000.0 to
1950.0 (IAU 1976 precession, mpeph's obliquity 23.445788 degrees). An epoch
outside 1900-1999 is moved by two-body motion to 1990 January 1.0, or to the
day given with --epoch (which then applies to every line); the perihelion
passage stays the same. Orbits with e >= 1 carry q in the semimajor-axis
field and the days from perihelion to the epoch in the mean-anomaly field.

Numbered minor planets up to 99999, provisional designations of 1925-1999,
the P-L, T-2 and T-3 surveys and comets of 1925-1999 with an order number up
to 9 get the packed layout; everything else gets the named layout (a name of
nine characters, angles to 0.01 degree, no G).

Warnings (what a line cannot hold) and errors go to standard error with the
line number. A line with an error is skipped; the others are converted.

Exit status: 0 all lines converted, 1 some line skipped, 2 bad arguments or
unreadable file.
)";

struct Arguments {
  mpeph::els::ConvertOptions options;
  std::string file;  // empty or "-": standard input
  bool help = false;
};

std::optional<Arguments> parse_arguments(int argc, char** argv) {
  Arguments args;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == "--help" || a == "-h") {
      args.help = true;
    } else if (a == "--epoch" && k + 1 < argc) {
      args.options.epoch = mpeph::els::parse_epoch_argument(argv[++k]);
      if (!args.options.epoch) {
        std::cerr << "mpeph-els: --epoch wants a date YYYY-MM-DD of 1900-1999, not \"" << argv[k]
                  << "\"\n";
        return std::nullopt;
      }
    } else if ((a.size() > 1 && a[0] == '-') || !args.file.empty()) {
      std::cerr << "mpeph-els: unexpected argument \"" << a << "\"\n";
      return std::nullopt;
    } else {
      args.file = a;
    }
  }
  return args;
}

// Converts every line of the input; returns whether all were converted.
bool convert_stream(std::istream& in, const mpeph::els::ConvertOptions& options) {
  bool all_converted = true;
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto result = mpeph::els::convert_mpc_line(line, options);
    if (const auto* e = std::get_if<mpeph::els::FieldError>(&result)) {
      std::cerr << "mpeph-els: line " << number << ": " << e->field << ": " << e->reason
                << "; line skipped\n";
      all_converted = false;
      continue;
    }
    const auto& out = std::get<mpeph::els::ElsLine>(result);
    for (const auto& w : out.warnings) {
      std::cerr << "mpeph-els: line " << number << ": warning: " << w << "\n";
    }
    std::cout << out.text << "\r\n";
  }
  return all_converted;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = parse_arguments(argc, argv);
  if (!args) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  if (args->help) {
    std::cout << kUsage;
    return kExitOk;
  }
  bool ok = true;
  if (args->file.empty() || args->file == "-") {
    ok = convert_stream(std::cin, args->options);
  } else {
    std::ifstream in(args->file, std::ios::binary);
    if (!in) {
      std::cerr << "mpeph-els: cannot open " << args->file << "\n";
      return kExitUsage;
    }
    ok = convert_stream(in, args->options);
  }
  std::cout.flush();
  return ok ? kExitOk : kExitBadLine;
}
