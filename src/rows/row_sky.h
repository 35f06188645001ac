// The sky of a row: the apparent place of the true equator and equinox of
// its date, and under a site where the object stands there with the Sun and
// the Moon.  The one way from a row's geometric place to ERFA's chain
// (sky/sky.h), which the printed row and the complete row both take.
//
// Units and frames: the place in, observer -> object in the 1950.0 axes (AU,
// light time included), is turned by the model's sky_axes to the mean
// equator and equinox of J2000.0 and by the frame bias to the ICRS; the
// dates are UT (taken as UT1) and TT Julian Dates.
#pragma once

#include <optional>

#include "astro/vector3.h"
#include "rows/row_model.h"
#include "sky/sky.h"

namespace mpeph::rows {

struct RowSky {
  std::optional<sky::ApparentPlace> apparent;  // under apparent places
  std::optional<sky::ObjectSky> at_site;       // under a site
};

// The sky of the row of the UT date jd_ut (its TT jd_tt) for the object at
// object_1950 from the observer; nothing where the model asks for neither
// (no site, no apparent places).
RowSky row_sky(const RowModel& model, double jd_ut, double jd_tt,
               const astro::Vector3& object_1950);

}  // namespace mpeph::rows
