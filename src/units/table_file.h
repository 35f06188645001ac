// Opening the table file (EPH.OUT) for one run alone.
//
// The file is opened without emptying it, then locked (an exclusive flock,
// held until the run closes it), and only then emptied: a second run that
// finds the lock taken leaves the first run's file as it is, instead of both
// writing into it at once.  A file that is the element file itself (the same
// device and inode, through a symbolic or a hard link) is never emptied.
// A symbolic link is followed, as a shell's redirection would.  A device or
// a FIFO is written as it is, neither locked nor emptied; a character
// device (a terminal, /dev/null) may be the element file's too.
#pragma once

#include <string>
#include <string_view>

namespace mpeph::units {

enum class TableOpening {
  opened,
  cannot_open,    // open, or the emptying, failed: system_error tells why
  in_use,         // another process holds the file's lock
  same_as_input,  // the file is the element file
};

struct TableFile {
  int fd = -1;  // open for writing, locked and empty when opened; else -1
  TableOpening outcome = TableOpening::cannot_open;
  int system_error = 0;  // errno of the call that failed (cannot_open)
  long holder = 0;       // in_use: the process that holds the lock, 0 when unknown
};

// Opens `path` for writing as the run's table file (created with mode 0666
// less the umask), locks and empties it.  input_fd is the open element
// file, compared by device and inode.  The lock is not waited for.  Where
// the file system does not lock at all, the file is taken unlocked.
TableFile open_table_file(const std::string& path, int input_fd);

// What a refused opening means, in plain words for standard error
// ("EPH.OUT is in use by another mpeph run (process 1234)").
std::string table_refusal_words(const TableFile& table, std::string_view name,
                                std::string_view input_name);

}  // namespace mpeph::units
