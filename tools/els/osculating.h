// A catalogue orbit carried to a new osculating epoch by integrating its
// motion with the planets (perturbed/), so that the ELS.IN line written for
// that epoch is right around it under mpeph's two-body motion.
#pragma once

#include <memory>
#include <variant>

#include "catalogue/mpc_line.h"
#include "planets/planet_cache.h"

namespace mpeph::els {

using catalogue::FieldError;
using catalogue::SourceOrbit;

// The orbit of `source` osculating at epoch_jd (0h TT of a day): integrated
// from the source's own epoch (a comet without one: its perihelion passage)
// with the Sun, the planets, the Moon, Pluto and the Sun's relativistic term,
// and read back as the osculating conic in the ecliptic and equinox of
// J2000.0.  A minor planet keeps its line's form (a, e and M at the new
// epoch, n of Kepler's law), a comet its own (q, e, T); the designation and
// the magnitudes stay.  Fails, naming the orbit, when the integration fails
// (a fall into the Sun or a planet) or a minor planet's ellipse is no longer
// one at the new epoch.  planets: the planets' places, kept from line to
// line.
std::variant<SourceOrbit, FieldError> osculating_at(const SourceOrbit& source, double epoch_jd,
                                                    planets::PlanetCache& planets);

}  // namespace mpeph::els
