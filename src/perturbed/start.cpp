/*
 * Reduces two kinds of orbital elements to a Conic in J2000.0 equatorial axes. A semi-major axis
 * and mean anomaly first become EclipticElements, whose three angles then give two direction
 * vectors that are turned to the equator. An OrbitGeometry already holds such vectors and only
 * needs them precessed. sun_state then evaluates either Conic at a date.
 */
#include "perturbed/start.h"

#include <cmath>

#include "astro/constants.h"
#include "astro/iau1976_precession.h"

namespace mpeph::perturbed {
namespace {

Vector3 turned(const astro::Matrix3& m, const Vector3& v) { return astro::rotate(m, v); }

}  // namespace

EclipticElements minor_planet_elements(double a, double e, double mean_anomaly_deg, double epoch,
                                       double arg_perihelion, double node, double inclination) {
  EclipticElements out;
  out.q = (1.0 - e) * a;
  out.e = e;
  const double n = astro::kGaussK / (a * std::sqrt(a));  // radians per day
  // Folding to -180..180 degrees picks the perihelion nearest the epoch: 350 becomes -10, so with
  // a = 1 it falls about 10.1 days after the epoch instead of 355 days before.
  const double m = std::remainder(mean_anomaly_deg, 360.0) * astro::kDegree;
  out.perihelion_jd = epoch - m / n;
  out.arg_perihelion = arg_perihelion;
  out.node = node;
  out.inclination = inclination;
  return out;
}

astro::Matrix3 ecliptic_j2000_to_equator() {
  const double eps = astro::kObliquityJ2000Arcseconds * astro::kRadiansPerArcsecond;
  const double c = std::cos(eps), s = std::sin(eps);
  return astro::Matrix3{{{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}}};
}

Conic equatorial_conic(const EclipticElements& el) {
  const double w = el.arg_perihelion * astro::kDegree;
  const double node = el.node * astro::kDegree;
  const double i = el.inclination * astro::kDegree;
  const double cw = std::cos(w), sw = std::sin(w), cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(i), si = std::sin(i);
  const Vector3 p{cw * cn - sw * sn * ci, cw * sn + sw * cn * ci, sw * si};
  // This is p with w advanced by 90 degrees, which keeps the two perpendicular unit vectors in the
  // orbit plane.
  const Vector3 q{-sw * cn - cw * sn * ci, -sw * sn + cw * cn * ci, cw * si};
  const astro::Matrix3 to_equator = ecliptic_j2000_to_equator();
  return Conic{el.q, el.e, el.perihelion_jd, turned(to_equator, p), turned(to_equator, q)};
}

Conic equatorial_conic(const astro::OrbitGeometry& orbit) {
  const astro::Matrix3 to_j2000 = astro::precession_1950_to_j2000();
  return Conic{orbit.q, orbit.e, orbit.perihelion_jd, turned(to_j2000, orbit.orientation.p),
               turned(to_j2000, orbit.orientation.q)};
}

State sun_state(const Conic& conic, double jd) {
  return conic_state(conic, jd, astro::kGaussK * astro::kGaussK);
}

}  // namespace mpeph::perturbed
