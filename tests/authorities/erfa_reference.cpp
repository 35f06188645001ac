/*
 * Computes reference positions of the Earth, Sun and observer with ERFA in the mean equatorial
 * axes of 1950.0, and measures how far mpeph's Sun departs from them. ERFA's C arrays become
 * Matrix and Vector3 values, which the small algebra functions below combine. Rotations act on
 * column vectors, so in a product the right-hand matrix acts first. The Sun comparison samples a
 * span of dates and keeps the largest gaps with the dates where they occur.
 */
#include "authorities/erfa_reference.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "astro/solar.h"

namespace mpeph::authorities {
namespace {

void to_erfa(const astro::Vector3& v, double p[3]) {
  p[0] = v.x;
  p[1] = v.y;
  p[2] = v.z;
}

}  // namespace

Matrix from_erfa(const double r[3][3]) {
  Matrix m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
  }
  return m;
}

Matrix iau1976_precession(double from, double to) {
  double zeta = 0.0;
  double z = 0.0;
  double theta = 0.0;
  eraPrec76(from, 0.0, to, 0.0, &zeta, &z, &theta);
  // R3(-z) R2(theta) R3(-zeta), as eraPmat76 forms it from the same angles.
  double r[3][3];
  // Each eraRz or eraRy call multiplies r from the left, so the rotation called first acts first
  // on a vector; the three do not commute.
  eraIr(r);
  eraRz(-zeta, r);
  eraRy(theta, r);
  eraRz(-z, r);
  return from_erfa(r);
}

astro::Vector3 earth_heliocentric_1950(double jd) {
  double pvh[2][3];
  double pvb[2][3];
  eraEpv00(jd, 0.0, pvh, pvb);  // its status only warns of a date outside 1900-2100
  double rb[3][3];
  double rp[3][3];
  double rbp[3][3];
  eraBp00(ERFA_DJ00, 0.0, rb, rp, rbp);  // rb, the frame bias, does not depend on the date
  double p76[3][3];
  eraPmat76(kJd1950, 0.0, p76);
  double to_j2000[3][3];
  // The bias must act before the precession, because eraPmat76 starts from the mean axes of
  // J2000.0 and not from ICRS.
  eraRxr(p76, rb, to_j2000);
  double earth[3];
  eraRxp(to_j2000, pvh[0], earth);
  return {earth[0], earth[1], earth[2]};
}

astro::Vector3 sun_geocentric_1950(double jd) {
  const astro::Vector3 e = earth_heliocentric_1950(jd);
  return {-e.x, -e.y, -e.z};
}

astro::Vector3 observer_geocentric_1950(double latitude_deg, double longitude_deg, double height_m,
                                        double jd_ut, double jd_tt, EarthRotation rotation) {
  const bool apparent = rotation == EarthRotation::apparent;
  // The sidereal time must match the pole: eraGst94 counts from the true equinox, so only that
  // branch needs the nutation removed below.
  const double theta = apparent ? eraGst94(jd_ut, 0.0) : eraGmst82(jd_ut, 0.0);
  double pv[2][3];
  eraPvtob(longitude_deg * ERFA_DD2R, latitude_deg * ERFA_DD2R, height_m, 0.0, 0.0, 0.0, theta, pv);
  astro::Vector3 of_date{pv[0][0] / ERFA_DAU, pv[0][1] / ERFA_DAU, pv[0][2] / ERFA_DAU};
  if (apparent) {
    double nutation[3][3];  // mean -> true equator and equinox of date
    eraNutm80(jd_tt, 0.0, nutation);
    // The transpose of a rotation is its inverse, so this goes from true back to mean axes of
    // date.
    of_date = apply(transpose(from_erfa(nutation)), of_date);
  }
  double p_date[3][3];
  double p_1950[3][3];
  eraPmat76(jd_tt, 0.0, p_date);
  eraPmat76(kJd1950, 0.0, p_1950);
  // Both matrices start at J2000.0, so the path is date to J2000.0 by the transpose, then J2000.0
  // to 1950.0.
  return apply(multiply(from_erfa(p_1950), transpose(from_erfa(p_date))), of_date);
}

astro::Vector3 apply(const Matrix& m, const astro::Vector3& v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix transpose(const Matrix& m) {
  Matrix t{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
  }
  return t;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix p{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      p[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
  }
  return p;
}

double separation(const astro::Vector3& a, const astro::Vector3& b) {
  double pa[3];
  double pb[3];
  to_erfa(a, pa);
  to_erfa(b, pb);
  // The vectors need not be of unit length, and small angles keep their precision.
  return eraSepp(pa, pb);
}

double length(const astro::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

astro::Vector3 difference(const astro::Vector3& a, const astro::Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

SunGap measure_sun_gap(double first, double last, int count) {
  SunGap gap;
  // A fraction of a day that no step repeats, so the sampled hours vary.
  constexpr double kHourShift = 0.3183098861837907;
  for (int k = 0; k < count; ++k) {
    // Needs count of at least 2, since the step divides by count - 1. The end dates stay
    // unshifted: for 1900-2100 with 1000 samples the step is 73049 / 999 = 73.12 days, so k = 1
    // falls 73.44 days after the first date.
    const double jd = first +
                      (last - first) * static_cast<double>(k) / static_cast<double>(count - 1) +
                      (k == 0 || k == count - 1 ? 0.0 : kHourShift);
    const astro::Vector3 mine = astro::solar_position(jd);
    const astro::Vector3 erfa = sun_geocentric_1950(jd);
    const double angle = separation(mine, erfa) * ERFA_DR2AS;
    const double radius = std::fabs(length(mine) - length(erfa));
    const double vector = length(difference(mine, erfa));
    // The strict comparison keeps the earliest date when two gaps are equal.
    if (angle > gap.max_angle_arcsec) {
      gap.max_angle_arcsec = angle;
      gap.angle_at_jd = jd;
    }
    if (radius > gap.max_radius_au) {
      gap.max_radius_au = radius;
      gap.radius_at_jd = jd;
    }
    if (vector > gap.max_vector_au) {
      gap.max_vector_au = vector;
      gap.vector_at_jd = jd;
    }
  }
  return gap;
}

const SunGap& sun_gap_1900_2100() {
  // The static is initialised on the first call only; later calls return the same object.
  static const SunGap gap = measure_sun_gap(kJd1900, kJd2100, 1000);
  return gap;
}

}  // namespace mpeph::authorities
