// Where the observer stands: the geocentric vector of a place on the Earth
// in the axes of the table.
//
// Computes: the site's geocentric position from its geodetic latitude,
// longitude and height on the WGS84 ellipsoid (equatorial radius 6378137 m,
// flattening 1/298.257223563), as the IERS Conventions and ERFA's eraGd2gce
// form it; the Earth's rotation by Greenwich mean sidereal time, IAU 1982
// (Aoki et al. 1982, A&A 105, 359; as eraGmst82); the vector so obtained,
// referred to the mean equator and equinox of the date, is then carried to
// those of 1950.0 by the program's own precession (newcomb_precession.h), the axes
// of the Sun and the orbit of every table.
// Units: degrees and metres in, AU out (1 AU = 149597870700 m, IAU 2012);
// sidereal time in radians; Julian Dates in UT (taken as UT1) and ET (TT).
//
// Neglected, with what each costs (measured against ERFA with the IAU 1980
// nutation and the equation of the equinoxes, tests/authorities):
//   - nutation: the true equator and equinox of date are taken as the mean
//     ones.  With the mean sidereal time the equinox part of the nutation
//     cancels; what is left is the tilt of the true equator, at most 10",
//     that moves the observer by up to 0.31 km: a direction error of at most
//     0.31 km / Delta, 1.3" at 0.0003 AU (0.7" measured through the 2029
//     approach of Apophis at 0.00031 AU), 0.002" at 0.17 AU.
//   - polar motion: below 0.5", 15 m on the ground.
//   - UT1 - UTC: the dates are taken as UT1; a UTC date is off by less than
//     0.9 s of rotation, 0.4 km at the equator.
//   - the aberration of the observer's velocity (the diurnal aberration,
//     at most 0.32"), as the geocentric place leaves out the annual one: the
//     places are geometric, with the light time.
#pragma once

#include "astro/vector3.h"
#include "time/instant.h"

namespace mpeph::astro {

// A place on the Earth.
struct Site {
  double latitude_deg = 0.0;   // geodetic latitude, north positive, -90..90
  double longitude_deg = 0.0;  // east positive
  double height_m = 0.0;       // above the WGS84 ellipsoid
};

// The site's geocentric vector in the Earth's own axes (x toward longitude
// 0 on the equator, y toward 90 degrees east, z toward the north pole), AU.
// It depends on the site alone: form it once per run.  No range check.
Vector3 site_earth_fixed(const Site& site);

// Greenwich mean sidereal time, IAU 1982, of the instant ut, radians in
// 0..2 pi.
double gmst_1982(time::UtInstant ut);

// The observer's geocentric vector at the instant ut, whose TT is tt: the
// Earth-fixed vector turned by the sidereal time of ut and precessed from the
// mean equator and equinox of tt to those of 1950.0, AU.
Vector3 observer_position_1950(const Vector3& site_earth_fixed, time::UtInstant ut,
                               time::TtInstant tt);

// The observer's place and its velocity, the Earth's rotation carrying it
// round the pole of date at the rate of the sidereal time (AU per day of UT,
// the axes of 1950.0).  The turning of the axes of date by the precession
// (1e-7 of the rotation's rate, 3e-11 AU a day) is left out.
struct ObserverMotion {
  Vector3 position;  // observer_position_1950, to the bit
  Vector3 velocity;
};
ObserverMotion observer_motion_1950(const Vector3& site_earth_fixed, time::UtInstant ut,
                                    time::TtInstant tt);

}  // namespace mpeph::astro
