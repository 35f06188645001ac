// The classic table of an element set, from the program's own run over
// streams in memory: the bytes of EPH.OUT, or those of the console.
#pragma once

#include <string>
#include <variant>

#include "driver/options.h"
#include "element_set.h"
#include "ends/interrupt.h"
#include "run_options.h"

namespace mpeph::python {

struct ClassicText {
  std::string table_file;  // what EPH.OUT holds: lines ending CR LF, one Ctrl-Z
  std::string console;     // what the console shows, carriage control and stop text
};

// Runs the program on the set's line with these options (their span, not
// the dialogue).  A run that does not end with the last row gives the words
// of its line on standard error and its exit status instead.  A signal
// that `interrupt` reports ends the run at its next row (status 128 + the
// signal's number).
std::variant<ClassicText, RequestError> classic_text(const ElementSet& set,
                                                     const driver::RunOptions& options,
                                                     ends::Interrupt* interrupt = nullptr);

}  // namespace mpeph::python
