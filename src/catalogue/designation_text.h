// Designations as people write them ("(433) Eros", "2004 MN4", "2040 P-L",
// "1P/Halley", "C/1995 O1 (Hale-Bopp)", "73P-B") read, and the packed forms
// of the MPC's catalogue lines written: the inverse of designation.h's
// unpacking, so that a set of elements given by hand becomes a catalogue
// line the program reads like a published one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/designation.h"

namespace mpeph::catalogue {

// A designation written as readable_designation writes it, or as the
// catalogues' name columns do: a minor planet's number alone or in
// parentheses with its name after it ("433", "(433)", "(433) Eros"); a
// provisional designation ("1989 AB1", "1995 XA", "2026 CA620"); a survey
// designation ("2040 P-L", "3138 T-1"); a numbered comet with its name or
// fragment of one or two letters ("109P", "1P/Halley", "73P-B", "73P-BU"); a
// comet's provisional designation with its fragment of one letter or its
// name ("C/1995 O1", "P/1993 F2-B", "C/1995 O1 (Hale-Bopp)").  Blanks around
// the text do not count.  Nothing for other text and for designations that
// no packed form holds (numbers from 15396336 on, years outside 1000-3599,
// cycles beyond the extended form's count).
std::optional<Designation> read_designation(std::string_view text);

// Whether the designation is a comet's (written in a comet line).
bool is_comet_designation(const Designation& d);

// The seven characters of columns 1-7 of a minor-planet line ("00433  ",
// "K04M04N", "PLS2040", "_QC0000"), for a designation read_designation gave
// of a minor planet.
std::string packed_minor_planet_designation(const Designation& d);

// The twelve characters of columns 1-12 of a comet line ("0001P       ",
// "    CJ95O010", "0073P      b", "0073P     bu"), for a comet's designation.
std::string packed_comet_designation(const Designation& d);

}  // namespace mpeph::catalogue
