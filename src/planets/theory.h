// The heliocentric places of the planets from well-kept analytical theories.
//
// Computes: the position of a body relative to the Sun's centre at a Julian
// Date of Terrestrial Time (taken as TDB: they differ by under 2 ms), in AU,
// in the axes of the mean equator and equinox of J2000.0 (the ICRS axes to
// within the 0.02" frame bias, which is neglected).
//
// The theories, and what each is worth:
//  - the Earth: ERFA's eraEpv00 (Bretagnon's VSOP2000 fitted to DE405;
//    a few km over 1900-2100);
//  - the Moon: the Earth plus ERFA's eraMoon98, the geocentric Moon of
//    Meeus's ELP2000-82 abridgement (about 10" of its direction);
//  - Mercury to Neptune: either the VSOP87 series of libnova (Bretagnon &
//    Francou 1988, referred by libnova to the ecliptic and equinox of
//    J2000.0; under 1e-5 AU for Jupiter, 1" over several thousand years), or
//    ERFA's eraPlan94 (Simon et al. 1994; 4" for Mercury to 71" for Jupiter
//    and 81" for Saturn, some 1e-3 AU at the giants);
//  - Pluto: libnova's series after Meeus (Astronomical Algorithms, chapter
//    37), valid for 1885-2099; its mass is 7e-9 of the Sun's.
// The chosen mixture is default_theory() (the reasons are in README.md,
// "What a table is worth"); the others stay for measuring.
#pragma once

#include <array>

#include "astro/vector3.h"
#include "planets/bodies.h"

namespace mpeph::planets {

enum class Series { epv00, moon98, vsop87, plan94, pluto_meeus };

// The years the theories serve together: eraEpv00 and eraMoon98 are fitted
// to 1900-2100 and degrade slowly beyond, eraPlan94 serves 1000-3000, Meeus's
// Pluto 1885-2099; a motion with the planets is computed for dates of these
// years only.
inline constexpr int kFirstServedYear = 1800;
inline constexpr int kLastServedYear = 2200;

// The series each body's place comes from.
struct Theory {
  std::array<Series, kBodyCount> series{};
};

// VSOP87 for Jupiter to Neptune, whose places matter most and whose long
// periods make them cheap to keep; plan94 for Mercury, Venus and Mars,
// whose pulls on a minor planet are small; the Earth from epv00, the Moon
// from moon98, Pluto from Meeus's series.
Theory default_theory();
// Every planet from VSOP87, or every planet from plan94 (the Earth, the
// Moon and Pluto as in the default): for measuring what each costs.
Theory vsop87_theory();
Theory plan94_theory();

// The heliocentric position of the body by the given series (the Moon's:
// the Earth's by epv00 plus the geocentric Moon), AU, J2000.0 equatorial.
astro::Vector3 heliocentric_position(Body body, Series series, double jd_tt);

// The Earth's heliocentric position and velocity by eraEpv00 (AU, AU/day).
struct StateVector {
  astro::Vector3 position;
  astro::Vector3 velocity;
};
StateVector earth_state(double jd_tt);

// The Moon's geocentric position by eraMoon98, AU, J2000.0 equatorial.
astro::Vector3 geocentric_moon(double jd_tt);

}  // namespace mpeph::planets
