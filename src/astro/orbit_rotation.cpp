/*
 * Re-expresses the angles of an orbit in other axes by way of unit vectors. The angles become a
 * pole and a perihelion direction, one matrix turns both, and new angles are read back from the
 * turned pair. The matrices are products in which the rightmost factor acts first.
 */
#include "astro/orbit_rotation.h"

#include <cmath>

#include "astro/constants.h"
#include "astro/iau1976_precession.h"

#ifdef __FAST_MATH__
#error "The element rotation needs IEEE arithmetic: do not build with -ffast-math"
#endif

namespace mpeph::astro {
namespace {

// Rotation of ecliptic axes to equatorial axes about the x axis by the obliquity.
Matrix3 ecliptic_to_equator(double obliquity_radians) {
  const double c = std::cos(obliquity_radians);
  const double s = std::sin(obliquity_radians);
  return Matrix3{{{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}}};
}

// At most one turn is added, enough for the -pi to pi that atan2 returns. The last test matters
// for tiny negatives: -1e-17 degrees plus 360 rounds to 360 itself, which must become 0.
double degrees_in_circle(double radians) {
  double d = radians / kRadiansPerDegree;
  if (d < 0.0) {
    d += kFullCircleDegrees;
  }
  return d >= kFullCircleDegrees ? d - kFullCircleDegrees : d;
}

}  // namespace

Matrix3 ecliptic_j2000_to_1950() {
  const Matrix3 to_equator_2000 =
      ecliptic_to_equator(kObliquityJ2000Arcseconds / kArcsecondsPerDegree * kRadiansPerDegree);
  const Matrix3 precession = precession_j2000_to_1950();
  const Matrix3 to_ecliptic_1950 =
      transpose(ecliptic_to_equator(kObliquity1950Degrees * kRadiansPerDegree));
  return multiply(to_ecliptic_1950, multiply(precession, to_equator_2000));
}

Matrix3 ecliptic_j2000_to_equator_1950() {
  return multiply(ecliptic_to_equator(kObliquity1950Degrees * kRadiansPerDegree),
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
  // hypot is never negative, so i falls between 0 and 180 degrees; atan2 keeps its precision near
  // both ends, where an arccosine of z would lose digits.
  const double sin_i = std::hypot(d.pole.x, d.pole.y);
  const double i = std::atan2(sin_i, d.pole.z);
  if (sin_i == 0.0) {
    // Orbit in the ecliptic: the node is undefined; omega is measured from
    // the x axis in the sense of motion.
    const double w = std::atan2(d.pole.z > 0.0 ? d.perihelion.y : -d.perihelion.y, d.perihelion.x);
    return {degrees_in_circle(w), 0.0, i / kRadiansPerDegree};
  }
  // The pole is (sin i sin node, -sin i cos node, cos i), and the positive factor sin i drops out
  // of the quotient.
  const double node = std::atan2(d.pole.x, -d.pole.y);
  // omega: angle from the ascending node to perihelion, in the orbital plane.
  const double along_node = d.perihelion.x * std::cos(node) + d.perihelion.y * std::sin(node);
  // perihelion.z is sin w sin i, so the division, guarded by the zero test above, leaves sin w to
  // pair with cos w.
  const double w = std::atan2(d.perihelion.z / sin_i, along_node);
  return {degrees_in_circle(w), degrees_in_circle(node), i / kRadiansPerDegree};
}

OrbitAngles rotate_orbit(const Matrix3& r, const OrbitAngles& angles) {
  const OrbitDirections d = orbit_directions(angles);
  return angles_from_directions({rotate(r, d.pole), rotate(r, d.perihelion)});
}

}  // namespace mpeph::astro
