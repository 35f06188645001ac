// mpeph-els: converts published element lines (MPC one-line formats,
// J2000.0) into ELS.IN lines for mpeph (ecliptic and equinox 1950.0).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "els/stream.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr std::size_t kOutputBlock = 1 << 16;

constexpr const char* kUsage =
    R"(Usage: mpeph-els [--named] [--epoch YYYY-MM-DD] [FILE]
       mpeph-els --help | -h | --version

Converts orbital elements as the Minor Planet Center publishes them (angles
referred to the ecliptic and equinox of J2000.0) into element lines for
mpeph's ELS.IN (ecliptic and equinox of 1950.0, epoch in 1900-1999). Reads
FILE, or standard input when FILE is absent or "-"; writes one line per
record to standard output, each ending with CR LF. mpeph reads the first line
of ELS.IN only, so give it one object at a time.

Input, one orbit per line, in either MPC one-line format (a whole
MPCORB.DAT or CometEls.txt as published will do: the text header up to its
line of dashes and blank lines are passed over):
  minor planets (MPCORB.DAT): packed designation in columns 1-7, H, G, packed
    epoch, M, argument of perihelion, node, i, e, n (deg/day), a (AU):
01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  0.88054806   1.0780378
  comets (CometEls.txt): number, orbit type and packed designation in columns
    1-12, perihelion time (year, month, day), q, e, argument of perihelion,
    node, i, epoch (YYYYMMDD), magnitude parameters:
0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629   4.0  6.0  109P/Swift-Tuttle

Every line is written in mpeph's packed layout, which holds ten significant
digits and G. Its five-character field is the object's label in the table
heading: numbers up to 99999, provisional designations of 1925-1999, the
P-L, T-2 and T-3 surveys and numbered comets (109P) read as usual; for the
rest a warning says how the heading shows the object (see the README).
  --named            the named layout instead: a nine-character name, but
                     short fields (M and angles to 0.0001 degree or less)
                     and no G (mpeph takes 0.25)
  --epoch YYYY-MM-DD a new osculating epoch (1800-2200): each orbit is
  --epoch=YYYY-MM-DD integrated with the planets' pull from its own epoch to
                     this day, and the line written for the orbit of that
                     day, so that mpeph's two-body motion is right around it;
                     a day of 1900-1999 is the line's epoch too, and then
                     mpeph --perturbed can start from the line

The orbit's pole and perihelion directions are rotated from J2000.0 to
1950.0 (IAU 1976 precession, mpeph's obliquity 23.445788 degrees). Orbits
with e >= 1 carry q in the semimajor-axis field and the days from perihelion
to the epoch in the mean-anomaly field; so do comets' ellipses, as -q (q
below 10 AU), keeping the published perihelion time, and any ellipse of
a >= 100 AU. A comet's M1 and slope n (2.0 or more) go into H and the
slope field, where mpeph applies the comet law
V = M1 + 5 log Delta + 2.5 n log r.
Each line written is read back with mpeph's own element reader and moved
with mpeph's own two-body motion; a line whose position strays more than
0.1" (seen from the Sun) from the source orbit's at the source epoch or a
year either side gets a warning with the figure; beyond 1" (1' in the named
layout) it is not written. At those dates mpeph's row (place, angles,
magnitude) must be computed without a report, and G must lie in -0.29761 to
1.0, where the (H, G) law gives a magnitude at every phase angle.

What a table is worth: catalogue elements are osculating at their epoch,
and mpeph moves them by two-body motion alone. A table near the source epoch
is as good as the elements; far from it the planets' pull is missing and
the places drift (Halley from 2024 elements puts its 1986 perihelion about
two years early). Moving the epoch into 1900-1999 by two-body motion changes
no place, but the line then holds no orbit that osculates at its epoch: it
is marked with a * in column 81 (which mpeph's layouts do not read), and
mpeph --perturbed refuses it. --epoch moves the orbit with the planets
instead.

Warnings (what a line cannot hold) and errors go to standard error with the
line number. A line with an error is skipped; the others are converted.

Exit status: 0 every record converted; 1 some line skipped, or no record in
the input; 2 bad arguments, an unreadable file, or standard output that
cannot be written (the conversion stops there).
)";

struct Arguments {
  mpeph::els::ConvertOptions options;
  std::string file;  // empty or "-": standard input
  bool help = false;
  bool version = false;
};

// One line naming the bad argument, pointing to --help.
std::nullopt_t bad_argument(std::string_view what, std::string_view argument) {
  std::fprintf(stderr, "mpeph-els: %.*s \"%.*s\"; see mpeph-els --help\n",
               static_cast<int>(what.size()), what.data(), static_cast<int>(argument.size()),
               argument.data());
  return std::nullopt;
}

std::optional<Arguments> parse_arguments(int argc, char** argv) {
  Arguments args;
  bool file_given = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a == "--help" || a == "-h") {
      args.help = true;
    } else if (a == "--version") {
      args.version = true;
    } else if (a == "--named") {
      args.options.named = true;
    } else if (a == "--epoch" || a.starts_with("--epoch=")) {
      std::string_view date;
      if (a == "--epoch") {
        if (k + 1 >= argc) return bad_argument("--epoch wants a date YYYY-MM-DD", a);
        date = argv[++k];
      } else {
        date = a.substr(std::strlen("--epoch="));
      }
      args.options.epoch = mpeph::els::parse_epoch_argument(date);
      if (!args.options.epoch) {
        return bad_argument("--epoch wants a date YYYY-MM-DD of 1800-2200, not", date);
      }
      args.options.planets = std::make_shared<mpeph::planets::PlanetCache>();
    } else if (a.size() > 1 && a[0] == '-') {
      return bad_argument("unknown option", a);
    } else if (file_given) {
      return bad_argument("a second input file", a);
    } else {
      args.file = a;
      file_given = true;
    }
  }
  return args;
}

// The input as a file descriptor: a read that fails ends the input, and
// keeps the system's reason.
class FdInput final : public mpeph::els::ByteInput {
 public:
  explicit FdInput(int fd) : fd_(fd) {}
  std::size_t read(char* data, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, data, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      error_ = errno;
      return 0;
    }
  }
  int error() const { return error_; }
  bool failed() const override { return error_ != 0; }

 private:
  int fd_;
  int error_ = 0;
};

// One line on standard error in the form of every message of the program:
// "mpeph-els: SOURCE: what" (what: "line 3: ...", "cannot open: ...").
void tell(std::string_view source, std::string_view what) {
  const std::string name = mpeph::els::shown(source);
  std::fprintf(stderr, "mpeph-els: %s: %.*s\n", name.c_str(), static_cast<int>(what.size()),
               what.data());
}

// "cannot open: No such file or directory".
std::string failed_call(std::string_view what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// Opens the input file; a directory is refused at once with its reason (its
// reads would fail), and so is a file that cannot be opened.  A FIFO waits
// for its writer, as for any program.  Returns the descriptor, or -1 with
// the message told.
int open_input(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    tell(path, failed_call("cannot open", errno));
    return -1;
  }
  return fd;
}

// Whether the open input is a directory (told, with its reason).
bool is_directory(int fd, std::string_view source) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  tell(source, failed_call("cannot read", EISDIR));
  return true;
}

// Lines to standard output in blocks, messages to standard error at once,
// each with the name of the input.
class StdOutput final : public mpeph::els::ConversionOutput {
 public:
  explicit StdOutput(std::string source) : source_(std::move(source)) {}
  ~StdOutput() override { flush(); }
  void line(std::string_view text) override {
    buffer_.append(text);
    buffer_.append("\r\n");
    if (buffer_.size() >= kOutputBlock) flush();
  }
  void message(std::string_view text) override { tell(source_, text); }
  bool failed() const override { return !ok_; }
  // Writes what is buffered; false once a write has failed (errno then
  // tells why).
  bool flush() {
    if (!buffer_.empty() && ok_) {
      ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size();
      buffer_.clear();
    }
    if (ok_) ok_ = std::fflush(stdout) == 0;
    if (!ok_ && error_ == 0) error_ = errno;
    return ok_;
  }
  int error() const { return error_; }

 private:
  std::string source_;
  std::string buffer_;
  bool ok_ = true;
  int error_ = 0;
};

// Writes a text of its own (the usage, the version): status 0, or 2 with a
// line when standard output cannot take it.
int write_own_text(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return kExitOk;
  std::fprintf(stderr, "mpeph-els: cannot write to standard output: %s\n", std::strerror(errno));
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = parse_arguments(argc, argv);
  if (!args) return kExitUsage;
  if (args->help) return write_own_text(kUsage);
  if (args->version) return write_own_text("mpeph-els " MPEPH_VERSION "\n");
  // A reader of the output that goes away is a write that fails (EPIPE),
  // told as such, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const bool standard_input = args->file.empty() || args->file == "-";
  const std::string source = standard_input ? "standard input" : args->file;
  const int fd = standard_input ? STDIN_FILENO : open_input(args->file);
  if (fd < 0) return kExitUsage;
  if (is_directory(fd, source)) {
    if (!standard_input) ::close(fd);
    return kExitUsage;
  }
  FdInput input(fd);
  StdOutput output(source);
  const mpeph::els::StreamSummary summary =
      mpeph::els::convert_stream(input, output, args->options);
  if (!standard_input) ::close(fd);
  if (!output.flush()) {
    std::fprintf(stderr, "mpeph-els: cannot write to standard output: %s\n",
                 std::strerror(output.error()));
    return kExitUsage;
  }
  if (input.error() != 0) {
    tell(source, summary.lines_written == 0 ? failed_call("cannot read", input.error())
                                            : failed_call("cannot read to its end", input.error()) +
                                                  "; the lines before were converted");
    return kExitUsage;
  }
  return summary.ok() ? kExitOk : kExitBadInput;
}
