// Delta T, the difference TT - UT1 between the uniform time of the
// ephemeris and the time of the Earth's rotation.
//
// Computes: Delta T in seconds for a date, from three sources in turn.
//   - From 1973 to the start of 2024: the observed values (TT - UT1 at the
//     start of each year, from the Earth orientation series of the IERS and
//     the U.S. Naval Observatory, as the Astronomical Almanac tabulates
//     them), interpolated linearly.
//   - Before 1973: the polynomial expressions of F. Espenak and J. Meeus,
//     "Five Millennium Canon of Solar Eclipses: -1999 to +3000",
//     NASA/TP-2006-214141 (2006), section 2.6, with their parabola
//     -20 + 32 u^2 (u in centuries from 1820; Morrison and Stephenson 2004)
//     before -500.  Over 1900-1973 they fit the observed values to about
//     0.2 s.
//   - After the last observed value: the same publication's expressions for
//     2005-2050, 2050-2150 and after 2150 (its extrapolation), displaced so
//     that they continue from the last observed value.  The expressions'
//     own level runs high (71.6 s for 2020 against the observed 69.4 s):
//     they were made in 2006 when the Earth's rotation was slowing faster.
//     Its rate, about 0.6 s per year now, also runs high against the last
//     decade's 0.2 s per year, so a date a few years past the table can be
//     off by a second or two.
// Units: the date is a Julian Date in UT (taking TT instead changes the
// result by less than 1e-6 s); the year of the expressions is
// 2000 + (jd - 2451544.5) / 365.2425 (mean Gregorian years).
// Every finite date has a value (the parabola holds on outside -500..2150);
// nothing is refused.
#pragma once

#include "time/instant.h"

namespace mpeph::time {

inline constexpr double kSecondsPerDay = 86400.0;

// Delta T = TT - UT1, seconds, at the Julian Date jd (UT).
double delta_t_seconds(double jd);

// The TT (ephemeris time) Julian Date of the UT Julian Date jd_ut:
// jd_ut + delta_t_seconds(jd_ut) / 86400.
double ut_to_tt(double jd_ut);

// The same for a UT instant: the TT instant of it.
inline TtInstant tt_of(UtInstant ut) { return TtInstant{ut_to_tt(ut.jd)}; }

}  // namespace mpeph::time
