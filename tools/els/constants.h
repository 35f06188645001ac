// Constants of the element conversion that belong to the converter alone;
// mpeph's own constants come from astro/constants.h and the element layouts
// from elements/element_layouts.h.
#pragma once

#include "astro/constants.h"
#include "planets/theory.h"

namespace mpeph::els {

using astro::kFullCircleDegrees;
using astro::kObliquityJ2000Arcseconds;
using astro::kRadiansPerDegree;

// The epochs an ELS.IN line can carry: 0h of a day of these years.
inline constexpr int kFirstEpochYear = 1900;
inline constexpr int kLastEpochYear = 1999;
// The new osculating epochs an orbit may be integrated to: the years the
// planets' theories serve.
inline constexpr int kFirstIntegratedYear = planets::kFirstServedYear;
inline constexpr int kLastIntegratedYear = planets::kLastServedYear;

// The read-back criterion: a converted line, read and moved by mpeph, stays
// within this angle (seen from the Sun) of the source orbit at the source
// epoch and a year either side.
inline constexpr double kReadBackLimitArcseconds = 0.1;
// A line beyond this figure is not written: it is an error, not a warning.
// The named layout's short fields alone move an orbit by up to some 20"
// (a warning there); beyond a minute of arc something else is wrong.
inline constexpr double kReadBackErrorArcseconds = 1.0;
inline constexpr double kNamedReadBackErrorArcseconds = 60.0;

}  // namespace mpeph::els
