// The elements of a run whose element file the command line names
// (--elements FILE): an ELS.IN line, read as the program without options
// reads ELS.IN, or the lines of a published catalogue (MPCORB.DAT,
// CometEls.txt, or some of their lines) as they come, header and all.
//
// The file is a catalogue when --object names an object, when its first
// line is a catalogue line (or looks like one), or when its first line is
// no element line that the program takes and a catalogue line or the row of
// dashes that ends a header follows.  Otherwise its first line is the
// ELS.IN line, with every report and hint the program gives for one.
// In a catalogue, blank lines and a header ended by a row of dashes are
// passed over; --object picks the first line that names the object (see
// catalogue/catalogue_file.h); without it the file must hold one object.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "elements/element_record.h"
#include "units/units.h"

namespace mpeph::driver {

struct ElementInput {
  enum class Kind {
    no_line,     // the file holds no line
    unreadable,  // a read failed: the unit's report
    els_line,    // the first line is an ELS.IN line: `first_record`
    catalogue,   // a catalogue: `result`, accepted or rejected
  };
  Kind kind = Kind::no_line;
  std::size_t line_number = 0;  // of the line that failed to read, or the object's line
  std::string first_record;     // els_line: the first line (its first columns)
  // catalogue: the object's elements, or the rejection whose cause names the
  // file, the line and the field (or what the file lacks).
  elements::ElementResult result;
};

// The elements of a catalogue's line, line `number` of `file`, or why it
// gives none: the rejection names the file, the line and the field.
elements::ElementResult object_elements(const std::string& file, std::size_t number,
                                        std::string_view line);

// Reads the element file of `unit` (its name is the file's in the causes).
ElementInput read_element_input(units::InputUnit& unit, const std::optional<std::string>& object);

}  // namespace mpeph::driver
