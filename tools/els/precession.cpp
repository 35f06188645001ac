/*
 * Turns an orbit's three angles from one set of axes to another by way of two unit vectors, its
 * pole and its perihelion direction. The matrix builders chain obliquity turns with the precession
 * matrix; in each product the rightmost factor acts first. rotate_orbit spreads the angles into
 * directions, multiplies both by the matrix and reads the new angles back. Orbit angles go in and
 * out in degrees, while the trigonometry works in radians.
 */
#include "els/precession.h"

#include <cmath>

#include "astro/constants.h"
#include "els/constants.h"

#ifdef __FAST_MATH__
#error "The element rotation needs IEEE arithmetic: do not build with -ffast-math"
#endif

namespace mpeph::els {
namespace {

// Coefficients of Lieske's (1977) precession angles for the fundamental
// epoch J2000.0, arcseconds per Julian century to the powers 1, 2, 3.
constexpr std::array<double, 3> kZetaA{2306.2181, 0.30188, 0.017998};
constexpr std::array<double, 3> kZA{2306.2181, 1.09468, 0.018203};
constexpr std::array<double, 3> kThetaA{2004.3109, -0.42665, -0.041833};

// Horner's scheme without a constant term, so t = 0 gives a zero angle and the precession matrix
// becomes the identity. For 1950.0, t is -0.5 and kThetaA gives about -1002.257 arcseconds.
double angle_radians(const std::array<double, 3>& c, double t) {
  const double arcseconds = ((c[2] * t + c[1]) * t + c[0]) * t;
  return arcseconds / astro::kArcsecondsPerDegree * kRadiansPerDegree;
}

// Rotation of ecliptic axes to equatorial axes about the x axis by the obliquity.
Matrix3 ecliptic_to_equator(double obliquity_radians) {
  const double c = std::cos(obliquity_radians);
  const double s = std::sin(obliquity_radians);
  return Matrix3{{{{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}}}};
}

// Serves as the inverse, which holds for a rotation but not for a general matrix.
Matrix3 transpose(const Matrix3& a) {
  Matrix3 t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      t.m[r][c] = a.m[c][r];
    }
  }
  return t;
}

double degrees_in_circle(double radians) {
  double d = radians / kRadiansPerDegree;
  if (d < 0.0) {
    d += kFullCircleDegrees;
  }
  // A tiny negative angle such as -1e-20 rounds to exactly 360 when the turn is added; this brings
  // it back to 0 and keeps the range half open.
  return d >= kFullCircleDegrees ? d - kFullCircleDegrees : d;
}

}  // namespace

astro::Vector3 apply(const Matrix3& m, const astro::Vector3& v) {
  return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z,
          m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
          m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 p;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      p.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    }
  }
  return p;
}

Matrix3 iau1976_precession_from_j2000(double jd) {
  // Interval from J2000.0 to the target epoch, Julian centuries.
  const double t = (jd - astro::kJdJ2000) / astro::kDaysPerJulianCentury;
  const double zeta = angle_radians(kZetaA, t);
  const double z = angle_radians(kZA, t);
  const double theta = angle_radians(kThetaA, t);
  const double cz = std::cos(zeta), sz = std::sin(zeta);
  const double cZ = std::cos(z), sZ = std::sin(z);
  const double ct = std::cos(theta), st = std::sin(theta);
  // P = R3(-z_A) R2(theta_A) R3(-zeta_A).
  return Matrix3{{{{cz * ct * cZ - sz * sZ, -sz * ct * cZ - cz * sZ, -st * cZ},
                   {cz * ct * sZ + sz * cZ, -sz * ct * sZ + cz * cZ, -st * sZ},
                   {cz * st, -sz * st, ct}}}};
}

Matrix3 ecliptic_j2000_to_1950() {
  const Matrix3 to_equator_2000 = ecliptic_to_equator(
      kObliquityJ2000Arcseconds / astro::kArcsecondsPerDegree * kRadiansPerDegree);
  const Matrix3 precession = iau1976_precession_from_j2000(astro::kJd1950);
  const Matrix3 to_ecliptic_1950 =
      transpose(ecliptic_to_equator(astro::kObliquity1950Degrees * kRadiansPerDegree));
  return multiply(to_ecliptic_1950, multiply(precession, to_equator_2000));
}

// The leading turn undoes the transposed one that ends ecliptic_j2000_to_1950, so up to rounding
// the result is the precession times the J2000.0 obliquity turn.
Matrix3 ecliptic_j2000_to_equator_1950() {
  return multiply(ecliptic_to_equator(astro::kObliquity1950Degrees * kRadiansPerDegree),
                  ecliptic_j2000_to_1950());
}

OrbitDirections orbit_directions(const OrbitAngles& angles) {
  const double w = angles.arg_perihelion * kRadiansPerDegree;
  const double n = angles.node * kRadiansPerDegree;
  const double i = angles.inclination * kRadiansPerDegree;
  const double sw = std::sin(w), cw = std::cos(w);
  const double sn = std::sin(n), cn = std::cos(n);
  const double si = std::sin(i), ci = std::cos(i);
  return {{si * sn, -si * cn, ci}, {cw * cn - sw * sn * ci, cw * sn + sw * cn * ci, sw * si}};
}

OrbitAngles angles_from_directions(const OrbitDirections& d) {
  const double sin_i = std::hypot(d.pole.x, d.pole.y);
  const double i = std::atan2(sin_i, d.pole.z);
  if (sin_i == 0.0) {
    // Orbit in the ecliptic: the node is undefined; omega is measured from
    // the x axis in the sense of motion.
    const double w = std::atan2(d.pole.z > 0.0 ? d.perihelion.y : -d.perihelion.y, d.perihelion.x);
    // The sign of y follows the sense of motion: pole (0, 0, -1) with perihelion (0, 1, 0) gives w
    // = -90 degrees, returned as 270.
    return {degrees_in_circle(w), 0.0, i / kRadiansPerDegree};
  }
  // The pole's x and y are sin i sin node and -sin i cos node, so the common positive factor sin i
  // drops out of atan2.
  const double node = std::atan2(d.pole.x, -d.pole.y);
  // omega: angle from the ascending node to perihelion, in the orbital plane.
  const double along_node = d.perihelion.x * std::cos(node) + d.perihelion.y * std::sin(node);
  // perihelion.z is sin w sin i, so the division leaves sin w; the early return has ruled out a
  // zero divisor.
  const double w = std::atan2(d.perihelion.z / sin_i, along_node);
  return {degrees_in_circle(w), degrees_in_circle(node), i / kRadiansPerDegree};
}

OrbitAngles rotate_orbit(const Matrix3& r, const OrbitAngles& angles) {
  const OrbitDirections d = orbit_directions(angles);
  return angles_from_directions({apply(r, d.pole), apply(r, d.perihelion)});
}

}  // namespace mpeph::els
