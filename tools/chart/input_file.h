// The files mpeph-chart reads (the table, the star and figure catalogues):
// read whole, up to a bound, with the system's reason when they cannot be.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace mpeph::chart {

// Why a file could not be read: what failed ("cannot open", "cannot read",
// "larger than 64 MiB ...") and the system's reason (errno; 0: none).
struct FileFailure {
  std::string what;
  int error = 0;
  bool too_large = false;  // readable, but beyond the bound
};

// The message of a failure: "what (reason)", or "what" without a reason.
std::string failure_text(const FileFailure& failure);

// The whole content of the file at `path`, at most `limit` bytes.  A FIFO
// or a pipe is read to its end like any stream (its open waits for a
// writer, as it does for any program).  A directory, a file without
// permission, one that vanished or failed while read gives its failure;
// never an exception.
std::variant<std::string, FileFailure> read_input_file(const std::string& path, std::size_t limit);
// The same from an open descriptor (standard input).
std::variant<std::string, FileFailure> read_input_descriptor(int fd, std::size_t limit);

}  // namespace mpeph::chart
