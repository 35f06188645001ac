// Conversion of one published element line (J2000.0) into an ELS.IN line
// (ecliptic and equinox 1950.0, epoch in 1900-1999).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "els_line.h"
#include "mpc_line.h"
#include "time/calendar.h"

namespace mpeph::els {

struct ConvertOptions {
  // The epoch of every line written (0h of a day of 1900-1999); when unset,
  // a source epoch of 1900-1999 is kept and any other becomes 1990 January 1.0.
  std::optional<time::CalendarDate> epoch;
};

// The ELS.IN orbit of a source orbit: angles rotated to 1950.0, the epoch
// chosen, the time from perihelion to that epoch by two-body motion.
//   source: the orbit of one published line
// Returns the orbit and the warnings of the conversion itself (a G taken
// for a blank field, a comet's magnitude law, a shortened name).
struct ConvertedOrbit {
  ElsOrbit orbit;
  std::vector<std::string> warnings;
};
ConvertedOrbit convert_orbit(const SourceOrbit& source, const ConvertOptions& options);

// Reads one line in an MPC format and writes the ELS.IN line (without its
// line end).  Fails with the field that cannot be read or written.
std::variant<ElsLine, FieldError> convert_mpc_line(std::string_view line,
                                                   const ConvertOptions& options);

// Parses "YYYY-MM-DD" as an epoch for ConvertOptions: a real date of
// 1900-1999.  Returns nullopt otherwise.
std::optional<time::CalendarDate> parse_epoch_argument(std::string_view text);

}  // namespace mpeph::els
