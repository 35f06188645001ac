// Conversion of one published element line (J2000.0) into an ELS.IN line
// (ecliptic and equinox 1950.0, epoch in 1900-1999).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/mpc_line.h"
#include "els/els_line.h"
#include "els/exact_motion.h"
#include "els/read_back.h"
#include "planets/planet_cache.h"
#include "time/calendar.h"

namespace mpeph::els {

struct ConvertOptions {
  // A new osculating epoch (0h TT of a day): each orbit is integrated with
  // the planets from its catalogue epoch to this one, and a day of 1900-1999
  // is also the epoch of every line written.  When unset, or beyond
  // 1900-1999, each line gets the day of 1900-1999 nearest to a perihelion
  // passage, reached by two-body motion (and marked so, in column 81).
  std::optional<time::CalendarDate> epoch;
  // The planets' places of the integrations, kept from line to line (needed
  // with epoch).
  std::shared_ptr<planets::PlanetCache> planets;
  // The named layout (nine-character name, short fields, no G) instead of
  // the packed one.
  bool named = false;
};

// The ELS.IN orbit of a source orbit: angles rotated to 1950.0, the
// designation turned into the packed field (or the name), the motion handed
// on for the epoch to be chosen.
//   source: the orbit of one published line
// Returns the orbit and the warnings of the conversion itself (a G taken
// for a blank field, a comet's magnitude law, how the heading shows the
// object).
struct ConvertedOrbit {
  ElsOrbit orbit;
  std::vector<std::string> warnings;
};
ConvertedOrbit convert_orbit(const SourceOrbit& source, const ConvertOptions& options);

// The source orbit as the exact two-body motion takes it, and the instant
// the criterion is centred on (the source epoch; a comet without one: its
// perihelion passage).
SourceMotion source_motion(const SourceOrbit& source);
double source_epoch(const SourceOrbit& source);

// One converted line: its text (without the line end), the warnings, and the
// read-back figure (arcseconds).
struct ConvertedLine {
  std::string text;
  std::vector<std::string> warnings;
  double read_back_arcseconds = 0.0;
};

// Reads one line in an MPC format, writes the ELS.IN line and reads it back
// as mpeph would.  Fails with the field that cannot be read or written, or
// when mpeph would not take the line; a line that misses the read-back
// criterion gets a warning with its figure.
// suns: the Sun's places of the read-backs, kept from line to line (or null).
std::variant<ConvertedLine, FieldError> convert_mpc_line(std::string_view line,
                                                         const ConvertOptions& options,
                                                         SunPlaces* suns = nullptr);

// Parses "YYYY-MM-DD" as an epoch for ConvertOptions: a real date of
// 1800-2200, the years the planets' theories serve.  Returns nullopt
// otherwise.
std::optional<time::CalendarDate> parse_epoch_argument(std::string_view text);

}  // namespace mpeph::els
