// An object's elements as the module holds them: decoded once, and the line
// they came from, so that the classic table can be run from that line.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "elements/element_record.h"
#include "run_options.h"

namespace mpeph::python {

struct ElementSet {
  elements::OrbitElements elements;
  // The ELS.IN line the set was read from (for a catalogue line, the line
  // mpeph-els writes of it); the classic run reads it again.
  std::string els_line;
  // The catalogue line the set came from, if it did.
  std::string mpc_line;
};

// The set of an ELS.IN line, read and tested as the program reads the first
// line of ELS.IN; or the words and status of the end that line makes.
std::variant<ElementSet, RequestError> element_set_of_els_line(const std::string& line);

// The set of a line of an MPC catalogue (MPCORB.DAT, CometEls.txt), taken as
// the pipeline `mpeph-els | mpeph --elements -` takes it: converted to the
// ELS.IN line that mpeph-els writes, which is then read as above.  A line
// mpeph-els cannot convert gives its words (the field, its columns and why)
// and mpeph-els's status for a skipped line, 1.
std::variant<ElementSet, RequestError> element_set_of_mpc_line(const std::string& line);

}  // namespace mpeph::python
