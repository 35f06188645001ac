// The reference quantities the authority checks take from ERFA 2.0.0
// (Debian liberfa-dev, the free edition of the IAU's SOFA routines): the
// Earth's heliocentric position (eraEpv00), the frame bias (eraBp00) and the
// IAU 1976 precession (eraPrec76, eraPmat76), and the angular separation of
// two vectors (eraSepp).
#pragma once

#include <array>
#include <numbers>

#include "astro/vector3.h"

namespace mpeph::authorities {

using Matrix = std::array<std::array<double, 3>, 3>;  // m[row][column]

// The instant mpeph calls 1950.0 (1950 January 1.0), as the authority checks
// write it; mpeph's own constant is not used here.
inline constexpr double kJd1950 = 2433282.5;

// Degrees in a radian, formed from the full-precision pi.
inline constexpr double kRadian = 180.0 / std::numbers::pi;

// The obliquity with which mpeph refers its 1950.0 ecliptic angles to the
// equator, degrees: an orbit set against mpeph's must be placed in the same
// axes.
inline constexpr double kObliquity1950Degrees = 23.445788;

// Rotation from the mean equator and equinox of `from` to those of `to` by
// the IAU 1976 precession (Lieske's angles between arbitrary epochs).
Matrix iau1976_precession(double from, double to);

// The Earth's heliocentric position at jd (TT, taken as TDB and as mpeph's
// ET: they differ by less than 2 ms), AU, in equatorial axes of the mean
// equator and equinox of 1950.0: ICRS by eraEpv00, frame bias to the mean
// equator and equinox of J2000.0, IAU 1976 precession to 1950.0.
astro::Vector3 earth_heliocentric_1950(double jd);

// The Sun as seen from the Earth: the reverse of the above.
astro::Vector3 sun_geocentric_1950(double jd);

// How the Earth is turned under the observer.
enum class EarthRotation {
  mean_sidereal_time,  // GMST 1982 about the mean pole of date: mpeph's model
  apparent,            // apparent sidereal time (eraGst94) and the IAU 1980 nutation
};

// The observer's geocentric vector at the UT Julian Date jd_ut (TT jd_tt),
// AU, in equatorial axes of the mean equator and equinox of 1950.0: the
// site on the WGS84 ellipsoid by eraPvtob (no polar motion), turned by the
// sidereal time of `rotation`, then by the IAU 1976 precession (eraPmat76)
// from the date to 1950.0.
astro::Vector3 observer_geocentric_1950(double latitude_deg, double longitude_deg, double height_m,
                                        double jd_ut, double jd_tt, EarthRotation rotation);

// An ERFA matrix r[row][column] as a Matrix.
Matrix from_erfa(const double r[3][3]);

astro::Vector3 apply(const Matrix& m, const astro::Vector3& v);
Matrix transpose(const Matrix& m);
Matrix multiply(const Matrix& a, const Matrix& b);

// Angle between two vectors, radians (eraSepp).
double separation(const astro::Vector3& a, const astro::Vector3& b);
double length(const astro::Vector3& v);
astro::Vector3 difference(const astro::Vector3& a, const astro::Vector3& b);

// The gap between mpeph's Sun (solar_position) and ERFA's over a span.
struct SunGap {
  double max_angle_arcsec = 0.0;  // largest angle between the two directions
  double angle_at_jd = 0.0;
  double max_radius_au = 0.0;  // largest difference of the distances
  double radius_at_jd = 0.0;
  double max_vector_au = 0.0;  // largest length of the difference vector
  double vector_at_jd = 0.0;
};

// Samples `count` dates spread evenly from `first` to `last` (each shifted by
// a fixed fraction of a day so the hours vary too).
SunGap measure_sun_gap(double first, double last, int count);

// The gap over 1900-2100 at a thousand dates, measured once per run: the
// whole-table checks take its largest difference vector as the Sun's share
// of their tolerance.
const SunGap& sun_gap_1900_2100();

inline constexpr double kJd1900 = 2415020.5;  // 1900 January 1.0
inline constexpr double kJd2100 = 2488069.5;  // 2100 January 1.0

}  // namespace mpeph::authorities
