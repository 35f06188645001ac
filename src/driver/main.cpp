// mpeph: the ephemeris of one minor planet or comet.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "ends/interrupt.h"
#include "units/units.h"

namespace {

// The signals that end a run cleanly, wherever it is.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The first of them to arrive; 0 while none has.
volatile std::sig_atomic_t g_interrupt = 0;
// /dev/null, opened at the start.  A signal that arrives just before the
// console is read (after the last test of g_interrupt, before the read
// blocks) would otherwise leave the read waiting for a line: the handler puts
// /dev/null in place of standard input, so that read finds the end at once.
int g_null_input = -1;
// The same can happen to any other blocking call (an open of a FIFO, a write
// to a full pipe, one of the last writes of the ending): once a signal has
// arrived, an alarm every second cuts short whatever call the run waits in.
constexpr unsigned kAlarmSeconds = 1;

extern "C" void on_interrupt(int signal_number) {
  const int saved_errno = errno;
  if (g_interrupt == 0) g_interrupt = signal_number;
  if (g_null_input >= 0) ::dup2(g_null_input, STDIN_FILENO);
  ::alarm(kAlarmSeconds);
  errno = saved_errno;
}

extern "C" void on_alarm(int /*signal_number*/) {
  const int saved_errno = errno;
  if (g_interrupt != 0) ::alarm(kAlarmSeconds);
  errno = saved_errno;
}

constexpr int kExitUsage = 2;

const char kUsage[] =
    "Usage: mpeph\n"
    "       mpeph [--elements FILE [--object NAME]] [--output FILE]\n"
    "             [--from DATE --to DATE [--step DAYS]]\n"
    "             [--equinox 2000|1950] [--ut] [--site LAT,LON[,HEIGHT]]\n"
    "             [--pressure HPA] [--temperature C] [--apparent]\n"
    "             [--night DATE [--min-altitude DEG] [--twilight KIND]]\n"
    "             [--format text|csv|json]\n"
    "             [--perturbed]\n"
    "       mpeph --help | -h | --version\n"
    "\n"
    "Computes the ephemeris of one minor planet or comet: right ascension and\n"
    "declination (mean equator and equinox 1950.0), distances from the Earth and\n"
    "the Sun, elongation, phase angle and visual magnitude for a series of dates.\n"
    "\n"
    "Reads the first line of ELS.IN in the current folder (orbital elements),\n"
    "asks on the console for the initial and final dates (YYYY MM DD.DDDDD) and\n"
    "the step (XX.XXXXX days; return selects the defaults), and writes the table\n"
    "to the console and to EPH.OUT.\n"
    "\n"
    "Options (without them the program is exactly as above):\n"
    "  --elements FILE   the elements from FILE instead of ELS.IN: its first line\n"
    "                    as an ELS.IN line, or the lines of an MPC catalogue\n"
    "                    (MPCORB.DAT, CometEls.txt) as published, taken at their\n"
    "                    own epoch; - reads standard input (needs --from,\n"
    "                    --night or --format csv|json: no dialogue)\n"
    "  --object NAME     the object of the catalogue that NAME names (packed or\n"
    "                    unpacked designation, number or name); a file of one\n"
    "                    object needs none\n"
    "  --output FILE     the table file FILE instead of EPH.OUT (same bytes)\n"
    "  --from DATE --to DATE [--step DAYS]\n"
    "                    the table's dates without the dialogue; DATE is\n"
    "                    YYYY-MM-DD, YYYY-MM-DD.ddddd or YYYY-MM-DDTHH:MM[:SS]\n"
    "                    (Julian calendar before 1582-10-15); DAYS a positive\n"
    "                    number (default 10), or hours or minutes as 6h, 30m;\n"
    "                    at most 10000000 rows\n"
    "  --equinox 2000    places referred to the mean equator and equinox J2000.0\n"
    "                    (the heading shows (2000)); 1950 is the default\n"
    "  --ut              dates in Universal Time (the heading shows UT):\n"
    "                    ET = UT + Delta T (observed 1973-2024, IERS; before\n"
    "                    and after, Espenak and Meeus 2006)\n"
    "  --site LAT,LON[,HEIGHT]\n"
    "                    topocentric places, distances and angles for an observer\n"
    "                    at geodetic latitude LAT (degrees north), longitude LON\n"
    "                    (degrees east) and HEIGHT metres above the ellipsoid\n"
    "                    (WGS84); implies --ut; each row gains the sky at the\n"
    "                    site (time, altitude, azimuth, hour angle, air mass,\n"
    "                    the Sun's and the Moon's altitude, the Moon's distance\n"
    "                    and illuminated fraction), from ERFA\n"
    "  --pressure HPA, --temperature C\n"
    "                    with --site: the air for the refraction (0 to 1200\n"
    "                    hPa, 0: none; -100 to 60 C); default the standard\n"
    "                    atmosphere\n"
    "  --apparent        places of the true equator and equinox of date\n"
    "  --night DATE      with --site: the night beginning on DATE (YYYY-MM-DD),\n"
    "                    sunset to sunrise every 10 minutes (or --step), then\n"
    "                    its events; --min-altitude DEG (default 30) and\n"
    "                    --twilight civil|nautical|astronomical (default\n"
    "                    nautical) set when the object is well placed\n"
    "  --format csv|json rows for programs instead of the printed table: CSV\n"
    "                    with a header line, or JSON Lines; every row complete,\n"
    "                    in full precision, with the motion on the sky; plain\n"
    "                    LF lines on the console and in the table file (no\n"
    "                    Ctrl-Z); never asks (without --from: the default\n"
    "                    dates); under --night a row at each event, named in\n"
    "                    an event column; text, the printed table, is the\n"
    "                    default\n"
    "  --perturbed       the object moved with the pull of the planets (integrated\n"
    "                    from the epoch of its elements, which must osculate\n"
    "                    there), the Earth from the same planets' theory;\n"
    "                    dates of 1800-2200; printed or --format csv|json\n"
    "Any other argument, a repeated option, a malformed value or a forbidden\n"
    "combination is named in one line on standard error; no file is touched.\n"
    "\n"
    "Exit status: 0 table written; 1 input rejected (Input wrong, empty ELS.IN,\n"
    "an MPC catalogue line in ELS.IN, end of console input); 2 error report,\n"
    "console not writable, or a wrong argument; 3 orbit solution failed; killed\n"
    "by SIGINT, SIGTERM, SIGHUP or SIGQUIT (130, 143, 129, 131).\n";

// A standard stream the program was started without (closed) is opened on
// /dev/null for reading, before any file is opened: otherwise ELS.IN or
// EPH.OUT would take its number, and the console or the lines on standard
// error would be written into the table file.  Writes to it fail as they did
// (the console counts as lost), reads find the end.
void fill_closed_standard_streams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int opened = ::open("/dev/null", O_RDONLY);
      if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
      }
    }
  }
}

// A signal the program was started with ignored (SIGHUP under nohup, SIGINT
// and SIGQUIT for a background job of a shell script) stays ignored.
void install_handlers() {
  g_null_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  for (const int s : kEndingSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = 0;  // no SA_RESTART: a blocked call returns and the run ends
  for (const int s : kEndingSignals) {
    struct sigaction before {};
    sigaction(s, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
  }
  struct sigaction alarm_action {};
  alarm_action.sa_handler = on_alarm;
  sigemptyset(&alarm_action.sa_mask);
  alarm_action.sa_flags = 0;
  sigaction(SIGALRM, &alarm_action, nullptr);
  // A closed pipe and a file-size limit are write failures, not deaths: the
  // write reports them (EPIPE, EFBIG), and the table file keeps its whole
  // records and its Ctrl-Z as on a full disk.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

// Ends the process by the signal that ended the run, so that the shell sees
// it died of that signal (a script's loop stops at Ctrl-C).  SIGQUIT leaves
// no core file: the run ended as it was asked to.
int die_of(int signal_number) {
  ::alarm(0);
  if (signal_number == SIGQUIT) {
    const struct rlimit no_core { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &no_core);
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal_number);
  return mpeph::driver::kExitSignalBase + signal_number;  // not reached
}

// Writes the usage or the version: status 0, or 2 with one line on standard
// error when standard output cannot take it.
int write_own_text(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "mpeph: cannot write to standard output: %s\n", std::strerror(errno));
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const mpeph::driver::CommandLine command = mpeph::driver::parse_command_line(arguments);
  switch (command.kind) {
    case mpeph::driver::CommandLine::Kind::error:
      std::fprintf(stderr, "%s\n", command.error.c_str());
      return kExitUsage;
    case mpeph::driver::CommandLine::Kind::version:
      return write_own_text("mpeph " MPEPH_VERSION "\n");
    case mpeph::driver::CommandLine::Kind::help:
      return write_own_text(kUsage);
    case mpeph::driver::CommandLine::Kind::run:
      break;
  }
  fill_closed_standard_streams();
  install_handlers();
  mpeph::ends::SignalFlag interrupt(g_interrupt);
  mpeph::units::FdSource console_in(STDIN_FILENO, &interrupt);
  mpeph::units::FdSink console_out(STDOUT_FILENO, &interrupt);
  mpeph::units::FdSink error_out(STDERR_FILENO, &interrupt);
  const mpeph::driver::RunEnvironment environment{
      console_in, console_out,    ::isatty(STDIN_FILENO) == 1, ".", &interrupt,
      &error_out, command.options};
  const int status = mpeph::driver::run_ephemeris(environment);
  if (g_interrupt != 0) return die_of(g_interrupt);
  return status;
}
