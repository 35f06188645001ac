// The lines of a catalogue file as the MPC publishes it (MPCORB.DAT,
// CometEls.txt, or some of their lines): which lines hold no object, and
// which object a line holds.
//
// A whole MPCORB.DAT begins with a text header that a line of dashes ends;
// blank lines may stand anywhere.  An object is named as the catalogue
// writes it: by its packed designation (columns 1-7 of a minor planet,
// 1-12 of a comet), by the readable designation (columns 167-194 of a
// minor planet, "(99942) Apophis", "2004 MN4"; columns 103-158 of a comet,
// "C/1995 O1 (Hale-Bopp)", "1P/Halley"), or by a part of it: the number
// with or without its parentheses, the name, a comet's designation before
// its name in parentheses.  Letters compare without regard to case; the
// blanks around a name do not count.
#pragma once

#include <cstddef>
#include <string_view>

namespace mpeph::catalogue {

// The most columns of a catalogue line that are read: an MPCORB.DAT record
// has 202; what follows on a line is passed over.
inline constexpr std::size_t kCatalogueColumns = 202;

// Whether the line holds nothing but blanks.
bool is_blank_line(std::string_view line);

// Whether the line is a row of dashes (ten or more from its first column,
// blanks after them): the end of the header of a published file.
bool is_header_end(std::string_view line);

// Whether the catalogue line (of either format) holds the object that
// `name` names (see above).  Looks at the designation and name columns
// alone: the line's other fields are not read.
bool names_object(std::string_view line, std::string_view name);

// The readable designation of the line's object as the line writes it
// (columns 167-194 or 103-158, without the blanks around it); for a line
// without that field, its packed designation.
std::string_view written_designation(std::string_view line);

}  // namespace mpeph::catalogue
