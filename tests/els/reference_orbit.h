// An independent two-body computation of a published orbit, for the tests of
// mpeph-els: classical Kepler's equation (ellipse, hyperbola) and Barker's
// equation (parabola) solved by Newton's method, the J2000.0 ecliptic turned
// to the equator with the IAU 1976 obliquity, and the vector precessed to the
// mean equator and equinox of JD 2433282.5 through its right ascension and
// declination (Meeus, Astronomical Algorithms, 21.2-21.4, IAU 1976 angles).
#pragma once

#include <cmath>
#include <numbers>

namespace mpeph::els::testing {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kK = 0.01720209895;  // Gaussian constant, rad/day
constexpr double kObliquityJ2000 = 84381.448 / 3600.0 * kDeg;

struct Vec {
  double x, y, z;
};

inline double norm(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// J2000 ecliptic elements of a source line.
struct J2000Orbit {
  double w, node, i, e;
  double q;              // AU
  double perihelion_jd;  // a passage (ellipse: any one)
};

// Position in the orbital plane.
inline void plane_position(const J2000Orbit& o, double t, double& x, double& y) {
  const double dt = t - o.perihelion_jd;
  if (o.e == 1.0) {
    // Barker: s + s^3 / 3 = k dt / sqrt(2 q^3), s = tan(v / 2).
    const double w = 3.0 * kK * dt / std::sqrt(2.0 * o.q * o.q * o.q);
    const double root = std::sqrt(w * w / 4.0 + 1.0);
    const double s = std::cbrt(w / 2.0 + root) - std::cbrt(-w / 2.0 + root);
    x = o.q * (1.0 - s * s);
    y = 2.0 * o.q * s;
    return;
  }
  const double a = o.q / (1.0 - o.e);
  const double m = kK / std::pow(std::abs(a), 1.5) * dt;
  if (o.e < 1.0) {
    double E = m;
    for (int k = 0; k < 100; ++k) E -= (E - o.e * std::sin(E) - m) / (1.0 - o.e * std::cos(E));
    x = a * (std::cos(E) - o.e);
    y = a * std::sqrt(1.0 - o.e * o.e) * std::sin(E);
    return;
  }
  double h = std::asinh(m / o.e);
  for (int k = 0; k < 200; ++k) h -= (o.e * std::sinh(h) - h - m) / (o.e * std::cosh(h) - 1.0);
  x = -a * (o.e - std::cosh(h));
  y = -a * std::sqrt(o.e * o.e - 1.0) * std::sinh(h);
}

// Heliocentric position, equatorial axes of J2000.0.
inline Vec heliocentric_j2000(const J2000Orbit& o, double t) {
  double x = 0, y = 0;
  plane_position(o, t, x, y);
  const double w = o.w * kDeg, n = o.node * kDeg, i = o.i * kDeg;
  const Vec p{std::cos(w) * std::cos(n) - std::sin(w) * std::sin(n) * std::cos(i),
              std::cos(w) * std::sin(n) + std::sin(w) * std::cos(n) * std::cos(i),
              std::sin(w) * std::sin(i)};
  const Vec q{-std::sin(w) * std::cos(n) - std::cos(w) * std::sin(n) * std::cos(i),
              -std::sin(w) * std::sin(n) + std::cos(w) * std::cos(n) * std::cos(i),
              std::cos(w) * std::sin(i)};
  const Vec ecl{p.x * x + q.x * y, p.y * x + q.y * y, p.z * x + q.z * y};
  const double ce = std::cos(kObliquityJ2000), se = std::sin(kObliquityJ2000);
  return {ecl.x, ecl.y * ce - ecl.z * se, ecl.y * se + ecl.z * ce};
}

// J2000 -> mean equator and equinox of JD 2433282.5 for a vector.
inline Vec precess_to_1950(const Vec& v) {
  const double t = (2433282.5 - 2451545.0) / 36525.0;
  const double as = kDeg / 3600.0;
  const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * as;
  const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * as;
  const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * as;
  const double r = norm(v);
  const double ra = std::atan2(v.y, v.x), dec = std::asin(v.z / r);
  const double A = std::cos(dec) * std::sin(ra + zeta);
  const double B =
      std::cos(theta) * std::cos(dec) * std::cos(ra + zeta) - std::sin(theta) * std::sin(dec);
  const double C =
      std::sin(theta) * std::cos(dec) * std::cos(ra + zeta) + std::cos(theta) * std::sin(dec);
  const double ra1 = std::atan2(A, B) + z, dec1 = std::asin(C);
  return {r * std::cos(dec1) * std::cos(ra1), r * std::cos(dec1) * std::sin(ra1),
          r * std::sin(dec1)};
}

// Heliocentric position, mean equator and equinox 1950.0.
inline Vec heliocentric_1950(const J2000Orbit& o, double t) {
  return precess_to_1950(heliocentric_j2000(o, t));
}

}  // namespace mpeph::els::testing
