/*
 * Drains a descriptor block by block into one string, or returns a failure value holding errno.
 * read_input_file adds only the open and close round read_input_descriptor, which leaves its
 * descriptor open for the caller. The bound is tested on the reported size first, then on the
 * bytes as they arrive.
 */
#include "chart/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mpeph::chart {
namespace {

constexpr std::size_t kBlock = 1 << 16;
constexpr std::size_t kBytesPerMiB = 1 << 20;

std::string size_text(std::size_t limit) {
  // Only whole multiples are given in MiB: 67108864 reads "64 MiB", 1500000 stays "1500000 bytes".
  if (limit >= kBytesPerMiB && limit % kBytesPerMiB == 0) {
    return std::to_string(limit / kBytesPerMiB) + " MiB";
  }
  return std::to_string(limit) + " bytes";
}

FileFailure too_large(std::size_t limit) {
  return {"larger than " + size_text(limit) + ", more than mpeph-chart reads", 0, true};
}

}  // namespace

std::string failure_text(const FileFailure& failure) {
  if (failure.error == 0) return failure.what;
  return failure.what + " (" + std::strerror(failure.error) + ")";
}

std::variant<std::string, FileFailure> read_input_descriptor(int fd, std::size_t limit) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return FileFailure{"cannot read", errno};
  // A directory's read fails with EISDIR; said at once, before any read.
  if (S_ISDIR(status.st_mode)) return FileFailure{"cannot read", EISDIR};
  if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > limit) {
    return too_large(limit);
  }
  std::string text;
  // A file's size is known: its text is read into one allocation.
  if (S_ISREG(status.st_mode)) text.reserve(static_cast<std::size_t>(status.st_size));
  char block[kBlock];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileFailure{"cannot read", errno};
    }
    // Pipes report no usable size and a file may grow after fstat, so every block is tested before
    // it is kept; exactly `limit` bytes still pass.
    if (text.size() + static_cast<std::size_t>(n) > limit) return too_large(limit);
    text.append(block, static_cast<std::size_t>(n));
  }
}

std::variant<std::string, FileFailure> read_input_file(const std::string& path, std::size_t limit) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FileFailure{"cannot open", errno};
  // The failure already holds its own copy of errno, which close may overwrite.
  auto result = read_input_descriptor(fd, limit);
  ::close(fd);
  return result;
}

}  // namespace mpeph::chart
