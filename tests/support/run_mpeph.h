// Runs the built mpeph executable end to end in a fresh temporary folder and
// collects what it wrote: the console bytes, EPH.OUT and the exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mpeph::testing {

struct RunOutput {
  std::string console;                 // everything written to standard output
  std::string error_stream;            // everything written to standard error
  std::optional<std::string> eph_out;  // EPH.OUT's bytes, if the file exists
  int exit_status = -1;                // exit code, or 128 + signal
  int signal = 0;                      // the signal the program died of; 0 when it exited
  // With collect_files: every regular file the run's folder holds at the end (name: bytes), ELS.IN
  // and EPH.OUT among them; the test's own .stdin, .stdout and .stderr left out.
  std::map<std::string, std::string> files;
  // The process's peak resident memory, KiB, as the kernel reports it at the
  // end (it also counts the test process's memory at the start of the run).
  long max_rss_kb = 0;
  // With answers_then_peak_memory: the program's own peak memory, KiB, while
  // it waited for more input after the answers.
  long waiting_peak_kb = 0;
};

// A signal sent to the running program once the console has shown a number
// of bytes; then, when waiting_in is set, once the program sleeps in a kernel
// function whose name holds that text (its wchan: "pipe_read",
// "pipe_write", "fifo_open"...), and after delay_ms more.  The waits are
// bounded: after a few seconds the signal is sent all the same.
struct SignalAfter {
  int signal_number = 0;
  std::size_t console_bytes = 0;
  const char* waiting_in = nullptr;
  int delay_ms = 0;
};

// ELS.IN or EPH.OUT made a FIFO: with nobody at its other end, or held open
// by the test, which never writes to it (ELS.IN) or never reads it while the
// program runs (EPH.OUT; what the FIFO holds at the end is read as eph_out).
enum class Fifo { none, nobody_at_the_other_end, held_open };

struct RunInput {
  std::optional<std::string> els_in;     // ELS.IN's bytes; no file when empty
  std::string answers;                   // standard input
  std::vector<std::string> arguments;    // command-line arguments after the program name
  std::vector<std::string> environment;  // "NAME=value" entries added to the program's environment
  // More files of the run's folder (name: bytes); a name may hold sub-folders.
  std::map<std::string, std::string> other_files;
  bool collect_files = false;         // gather RunOutput::files (left empty otherwise)
  bool eph_out_is_directory = false;  // make EPH.OUT a folder, so it cannot be created
  Fifo els_in_fifo = Fifo::none;
  Fifo eph_out_fifo = Fifo::none;
  // ELS.IN made a symbolic link to this path (for instance /dev/zero).
  std::optional<std::string> els_in_link;
  bool els_in_is_directory = false;  // make ELS.IN a folder, so it cannot be read
  // ELS.IN extended to this many bytes with NUL bytes (a sparse file) when
  // larger than els_in.
  std::uint64_t els_in_size = 0;
  // EPH.OUT made a symbolic link to this path (for instance /dev/full).
  std::optional<std::string> eph_out_link;
  bool console_closed = false;  // the program starts with standard output closed
  // The program starts with this limit on the size of the files it writes
  // (RLIMIT_FSIZE, bytes; a shell's `ulimit -f` counts blocks of 1024) and
  // SIGXFSZ at its default action, which ends a process that passes it.
  // The console then goes through a pipe.
  std::optional<std::uint64_t> file_size_limit;
  // The console and the answers go through pipes when any of the three below
  // is set.  The console's reader takes this many bytes and closes its end;
  // only then are the answers sent.
  std::optional<std::size_t> console_reader_stops_after;
  std::optional<SignalAfter> signal;
  bool answers_stay_open = false;  // no end of input after the answers until the run ends
  // The answers are sent; once the program waits for more, its own peak
  // memory is read (waiting_peak_kb); then the input ends.
  bool answers_then_peak_memory = false;
  // A run still going after this many seconds is killed (SIGKILL), so that a
  // program that hangs fails its test instead of holding up the suite.
  int time_limit_seconds = 120;
};

// The path of the mpeph executable: MPEPH_BIN when set, else the one built
// beside the tests.
std::string mpeph_binary();

// A file of the project's source tree (e.g. "examples/01_ceres.ELS.IN").
std::string source_path(const std::string& relative);
std::string read_source_file(const std::string& relative);

// The sample element file examples/NAME.ELS.IN, whole, and its first line
// (the element line) without its line end.
std::string sample_file(const std::string& name);
std::string sample_line(const std::string& name);

// Runs mpeph; the temporary folder is removed afterwards.
RunOutput run_mpeph(const RunInput& input);

// Whether a line has the form of the error report's place line:
// "PC = hhhh: hhhh; SS = hhhh, FP = hhhh, SP = hhhh", each h a hexadecimal digit.
bool is_place_line(const std::string& line);

// "\r\n" line ends from "\n" ones, for writing expected console text readably.
std::string crlf(const std::string& text);

// The lines of text that end in "\r\n", without their ends; what follows the
// last line end (EPH.OUT's Ctrl-Z, a line left without its end) is left out.
std::vector<std::string> crlf_lines(const std::string& text);

}  // namespace mpeph::testing
