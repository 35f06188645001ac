// The element set of a line of a published catalogue (MPCORB.DAT,
// CometEls.txt), used as it is given: at its own epoch.
//
// Computes: the orbit's orientation (omega, Omega, i) turned from the
// ecliptic and equinox of J2000.0, to which the catalogues refer it, to the
// program's ecliptic and equinox of 1950.0, by the rotation of the orbit's
// pole and perihelion directions (astro/orbit_rotation.h); the perihelion
// distance q and the passage T from the line (for a minor planet from a, e
// and M at the epoch: catalogue/mpc_line.h); H and G, or a comet's M1 and
// slope n of the comet law, as published.  Units: degrees, AU, days (TT).
//
// For two-body motion the turn of the axes at the same epoch is exact: the
// orbit stays the one the catalogue gives, only the axes it is written in
// change.  Unlike an ELS.IN line written by mpeph-els, whose epoch is moved
// by two-body motion to a day of 1900-1999 so that the line's two-digit year
// can hold it, the elements keep the catalogue's epoch, at which they are
// osculating.
#pragma once

#include <optional>
#include <string>

#include "catalogue/mpc_line.h"
#include "elements/element_record.h"

namespace mpeph::elements {

// The elements of the source orbit: the heading's name is the readable
// designation as far as its nine characters hold it (without its blanks
// when it is longer).  Nothing, with the field and the reason, for an orbit
// the program's two-body motion does not take (an eccentricity of 3 or more).
struct CatalogueElements {
  std::optional<OrbitElements> elements;
  catalogue::FieldError error;  // when there are no elements
};
CatalogueElements catalogue_elements(std::string_view line, const catalogue::SourceOrbit& source);

}  // namespace mpeph::elements
