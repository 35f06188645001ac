// The criterion a converted line must meet: read back by mpeph's own element
// reader and moved by mpeph's own two-body motion, it gives the position of
// the source orbit moved exactly.
#pragma once

#include <string>
#include <string_view>

#include "els/exact_motion.h"

namespace mpeph::els {

struct ReadBack {
  bool read = false;    // mpeph accepts the line and moves the object
  std::string failure;  // otherwise: what mpeph would do with it
  // The largest distance between mpeph's heliocentric position and the
  // source's, as an angle seen from the Sun (arcseconds), over the instants.
  double worst_arcseconds = 0.0;
};

// The instants of the criterion: the source epoch and a year either side.
inline constexpr double kReadBackSpanDays = 365.25;

// Reads the line as mpeph reads the first line of ELS.IN and compares the
// position that mpeph's two-body motion gives at t0 - 365.25, t0 and
// t0 + 365.25 days with the exact position of the source orbit.
ReadBack read_back(std::string_view line, const SourceMotion& source, double t0);

}  // namespace mpeph::els
