// An object's elements as the module holds them: decoded once, and the line
// they came from, so that the classic table can be run from that line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "elements/element_record.h"
#include "run_options.h"

namespace mpeph::python {

struct ElementSet {
  elements::OrbitElements elements;
  // The line the set was read from, which the classic run reads again: an
  // ELS.IN line, or a catalogue's line (then mpc_line is set).
  std::string els_line;
  std::string mpc_line;
};

// The set of an ELS.IN line, read and tested as the program reads the first
// line of ELS.IN; or the words and status of the end that line makes.
std::variant<ElementSet, RequestError> element_set_of_els_line(const std::string& line);

// The name a catalogue's line is given where no file holds it.
inline constexpr std::string_view kCatalogueName = "catalogue";

// The set of a line of an MPC catalogue (MPCORB.DAT, CometEls.txt) as the
// program takes a catalogue's object (--elements FILE): its J2000.0
// elements at their own epoch.  A line it refuses gives its words, which
// name the line as line `number` of `file`, and status 1.
std::variant<ElementSet, RequestError> element_set_of_mpc_line(const std::string& line,
                                                               const std::string& file,
                                                               std::size_t number);

}  // namespace mpeph::python
