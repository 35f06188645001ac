// Runs the built mpeph executable end to end in a fresh temporary folder and
// collects what it wrote: the console bytes, EPH.OUT and the exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mpeph::testing {

struct RunOutput {
  std::string console;                 // everything written to standard output
  std::string error_stream;            // everything written to standard error
  std::optional<std::string> eph_out;  // EPH.OUT's bytes, if the file exists
  int exit_status = -1;                // exit code, or 128 + signal
};

struct RunInput {
  std::optional<std::string> els_in;   // ELS.IN's bytes; no file when empty
  std::string answers;                 // standard input
  std::vector<std::string> arguments;  // command-line arguments after the program name
  bool eph_out_is_directory = false;   // make EPH.OUT a folder, so it cannot be created
  bool els_in_is_directory = false;    // make ELS.IN a folder, so it cannot be read
};

// The path of the mpeph executable: MPEPH_BIN when set, else the one built
// beside the tests.
std::string mpeph_binary();

// A file of the project's source tree (e.g. "examples/01_ceres.ELS.IN").
std::string source_path(const std::string& relative);
std::string read_source_file(const std::string& relative);

// Runs mpeph; the temporary folder is removed afterwards.
RunOutput run_mpeph(const RunInput& input);

// "\r\n" line ends from "\n" ones, for writing expected console text readably.
std::string crlf(const std::string& text);

}  // namespace mpeph::testing
