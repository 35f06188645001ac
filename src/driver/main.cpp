// mpeph: the ephemeris of one minor planet or comet.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/run.h"
#include "units/units.h"

namespace {

volatile std::sig_atomic_t g_interrupt = 0;
// /dev/null, opened at the start.  A signal that arrives just before the
// console is read (after the last test of g_interrupt, before the read
// blocks) would otherwise leave the read waiting for a line: the handler puts
// /dev/null in place of standard input, so that read finds the end at once.
int g_null_input = -1;

extern "C" void on_interrupt(int signal_number) {
  const int saved_errno = errno;
  g_interrupt = signal_number;
  if (g_null_input >= 0) ::dup2(g_null_input, STDIN_FILENO);
  errno = saved_errno;
}

constexpr int kExitUsage = 2;

const char kUsage[] =
    "Usage: mpeph\n"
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
    "Exit status: 0 table written; 1 input rejected (Input wrong, empty ELS.IN,\n"
    "end of console input); 2 error report; 3 orbit solution failed;\n"
    "130/143 ended by SIGINT/SIGTERM.\n";

void install_handlers() {
  g_null_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns and the run ends
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

// One line on standard error naming the argument that is not understood; its
// control characters are shown as '?', so that the report stays one line.
int reject_argument(const char* argument) {
  std::string shown(argument);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  std::fprintf(stderr, "mpeph: unexpected argument \"%s\"; see mpeph --help\n", shown.c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const auto is = [](const char* argument, const char* option) {
      return std::strcmp(argument, option) == 0;
    };
    const auto known = [&](const char* a) {
      return is(a, "--help") || is(a, "-h") || is(a, "--version");
    };
    // The first argument not understood; after a known one, any second.
    for (int k = 1; k < argc; ++k) {
      if (!known(argv[k]) || k > 1) return reject_argument(argv[k]);
    }
    if (is(argv[1], "--version")) {
      std::fputs("mpeph " MPEPH_VERSION "\n", stdout);
    } else {
      std::fputs(kUsage, stdout);
    }
    return 0;
  }
  install_handlers();
  mpeph::units::FdSource console_in(STDIN_FILENO, &g_interrupt);
  mpeph::units::FdSink console_out(STDOUT_FILENO, &g_interrupt);
  const mpeph::driver::RunEnvironment environment{console_in, console_out,
                                                  ::isatty(STDIN_FILENO) == 1, ".", &g_interrupt};
  return mpeph::driver::run_ephemeris(environment);
}
