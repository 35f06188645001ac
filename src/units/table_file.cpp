#include "units/table_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mpeph::units {
namespace {

constexpr mode_t kCreateMode = 0666;

TableFile refused(TableOpening outcome, int fd, int system_error = 0) {
  ::close(fd);
  TableFile table;
  table.outcome = outcome;
  table.system_error = system_error;
  return table;
}

// The process that holds a flock on the file of `info`, from the kernel's
// table of locks (Linux: /proc/locks, lines such as
// "1: FLOCK  ADVISORY  WRITE 6368 fe:00:10962016 0 EOF"); 0 when unknown.
long flock_holder(const struct stat& info) {
  std::FILE* locks = std::fopen("/proc/locks", "re");
  if (locks == nullptr) return 0;
  long holder = 0;
  char line[256];
  while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
    char kind[16] = {};
    long pid = 0;
    unsigned major_number = 0;
    unsigned minor_number = 0;
    unsigned long inode = 0;
    if (std::sscanf(line, "%*[^:]: %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &major_number,
                    &minor_number, &inode) == 5 &&
        std::strcmp(kind, "FLOCK") == 0 && major_number == major(info.st_dev) &&
        minor_number == minor(info.st_dev) && inode == info.st_ino) {
      holder = pid;
    }
  }
  std::fclose(locks);
  return holder;
}

}  // namespace

TableFile open_table_file(const std::string& path, int input_fd) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kCreateMode);
  if (fd < 0) {
    TableFile table;
    table.system_error = errno;
    return table;
  }
  struct stat info {};
  struct stat input {};
  if (::fstat(fd, &info) != 0) return refused(TableOpening::cannot_open, fd, errno);
  // A terminal or /dev/null is not emptied by an opening, so it may be the
  // element file's too (a terminal that is standard input).  Any other file
  // that is the element file is refused: a regular file would be emptied, a
  // FIFO would take the table back into the run that reads it.
  if (!S_ISCHR(info.st_mode) && ::fstat(input_fd, &input) == 0 && input.st_dev == info.st_dev &&
      input.st_ino == info.st_ino) {
    return refused(TableOpening::same_as_input, fd);
  }
  // Only a file that holds the table is locked and emptied.  A FIFO or a
  // device (EPH.OUT linked to /dev/null or a terminal) is not emptied by an
  // opening either, and its lock would be shared by every program that
  // writes there: two runs that both discard their table into /dev/null
  // must not refuse each other.
  if (S_ISREG(info.st_mode)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      TableFile table = refused(TableOpening::in_use, fd);
      table.holder = flock_holder(info);
      return table;
    }
    if (::ftruncate(fd, 0) != 0) return refused(TableOpening::cannot_open, fd, errno);
  }
  TableFile table;
  table.fd = fd;
  table.outcome = TableOpening::opened;
  return table;
}

std::string table_refusal_words(const TableFile& table, std::string_view name,
                                std::string_view input_name) {
  const std::string file(name);
  switch (table.outcome) {
    case TableOpening::opened:
      break;
    case TableOpening::cannot_open:
      return "cannot create " + file + ": " + std::strerror(table.system_error);
    case TableOpening::in_use:
      return file + " is in use by another mpeph run" +
             (table.holder > 0 ? " (process " + std::to_string(table.holder) + ")" : "") +
             "; it is left as that run writes it";
    case TableOpening::same_as_input:
      // The same name given twice (--elements and --output) is no link.
      if (name == input_name) {
        return file + " is the same file as the element file (the same name twice); it is left " +
               "as it is, and no table is written";
      }
      return file + " is the same file as " + std::string(input_name) +
             " (through a link); it is left as it is, and no table is written";
  }
  return {};
}

}  // namespace mpeph::units
