// An ephemeris computed apart from mpeph, to check its whole tables: the
// Earth from ERFA (eraEpv00, frame bias, IAU 1976 precession to 1950.0), the
// object by two-body motion solved with universal variables and Stumpff
// functions, the light time by iteration with ERFA's speed of light.
#pragma once

#include <string>
#include <string_view>

#include "astro/vector3.h"

namespace mpeph::authorities {

// The orbit of an element line, as the line's documentation defines it:
// angles referred to the ecliptic and equinox of 1950.0; for e < 1 the
// perihelion time is the epoch less M / n and q = a (1 - e); for e >= 1 the
// axis field holds q and the mean-anomaly field the days from perihelion to
// the epoch, and so it does for e < 1 with an axis field below 0, which
// holds -q.  A slope of 2.0 or more is a comet's n: its V follows the comet
// law m1 = M1 + 5 log10 Delta + 2.5 n log10 r.
struct Conic {
  double q = 0.0;              // perihelion distance, AU
  double e = 0.0;              // eccentricity
  double perihelion_jd = 0.0;  // time of perihelion passage
  astro::Vector3 p;            // unit vector to perihelion, equatorial 1950.0
  astro::Vector3 q_axis;       // unit vector 90 degrees ahead in the motion
  double abs_magnitude = 0.0;  // H
  double slope = 0.0;          // G, or a comet's n
};

// Whether the slope is a comet's n.
bool is_comet(const Conic& orbit);

// Reads the first line of ELS.IN (either layout) with its own column
// reading; the dates go through ERFA's calendar.
Conic conic_of_element_line(std::string_view line);

// An orbit as the MPC's catalogues give it: angles referred to the ecliptic
// and equinox of J2000.0, the perihelion passage in TT.
struct CatalogueOrbit {
  double q = 0.0;
  double e = 0.0;
  double perihelion_jd = 0.0;
  double arg_perihelion = 0.0;  // degrees
  double node = 0.0;
  double inclination = 0.0;
  double abs_magnitude = 0.0;  // H, or a comet's M1
  double slope = 0.0;          // G, or a comet's n
};

// The conic of a catalogue orbit in the 1950.0 axes: the orbital plane
// turned to the J2000.0 ecliptic, to the J2000.0 equator by the IAU 1980
// obliquity of J2000.0 (eraObl80), and to the 1950.0 equator by the IAU 1976
// precession (eraPmat76).
Conic conic_of_catalogue_orbit(const CatalogueOrbit& orbit);

// Heliocentric position at jd, AU, equatorial axes of 1950.0.
astro::Vector3 conic_position(const Conic& orbit, double jd);

// Heliocentric speed at distance r, AU per day (vis-viva).
double conic_speed(const Conic& orbit, double r);

// What a table row shows, computed independently.
struct ReferenceRow {
  double ra_hours = 0.0;
  double dec_degrees = 0.0;
  double delta = 0.0;
  double r = 0.0;
  double elongation = 0.0;    // degrees
  double phase_angle = 0.0;   // degrees
  double magnitude = 0.0;     // V
  double sun_distance = 0.0;  // AU
};

// The row of table date jd (ephemeris time, taken as TT): the object at jd
// less the light time, the Earth at jd.
ReferenceRow reference_row(const Conic& orbit, double jd);

// The same row seen from `observer` (the vector from the Earth's centre to
// the observer at jd, AU, 1950.0 axes): light time on the observer's
// distance, elongation and phase from the observer; sun_distance is the
// observer's distance from the Sun.
ReferenceRow reference_row_seen_from(const Conic& orbit, double jd, const astro::Vector3& observer);

// The light time for one AU, days (ERFA's astronomical unit and speed of light).
double light_time_per_au();

}  // namespace mpeph::authorities
