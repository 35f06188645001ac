#include "perturbed/conic.h"

#include <cmath>
#include <limits>

namespace mpeph::perturbed {
namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
// Within this of e = 1 the time from perihelion comes from the universal
// variable.
constexpr double kNearParabolic = 1e-2;

struct Stumpff {
  double c0 = 1.0, c1 = 1.0, c2 = 0.5, c3 = 1.0 / 6.0;
};

// Danby's evaluation: the argument quartered until small, the series of c2
// and c3, then the doubling formulas.
Stumpff stumpff(double z) {
  int halvings = 0;
  while (std::fabs(z) > 0.1) {
    z /= 4.0;
    ++halvings;
  }
  Stumpff s;
  s.c3 = (1.0 -
          z / 20.0 *
              (1.0 -
               z / 42.0 *
                   (1.0 - z / 72.0 * (1.0 - z / 110.0 * (1.0 - z / 156.0 * (1.0 - z / 210.0)))))) /
         6.0;
  s.c2 =
      (1.0 - z / 12.0 *
                 (1.0 - z / 30.0 *
                            (1.0 - z / 56.0 *
                                       (1.0 - z / 90.0 * (1.0 - z / 132.0 * (1.0 - z / 182.0)))))) /
      2.0;
  s.c1 = 1.0 - z * s.c3;
  s.c0 = 1.0 - z * s.c2;
  for (; halvings > 0; --halvings) {
    s.c3 = (s.c2 + s.c0 * s.c3) / 4.0;
    s.c2 = s.c1 * s.c1 / 2.0;
    s.c1 = s.c0 * s.c1;
    s.c0 = 2.0 * s.c0 * s.c0 - 1.0;
  }
  return s;
}

}  // namespace

double norm(const Vector3& a) { return std::sqrt(dot(a, a)); }

State conic_state(const Conic& conic, double jd, double gm) {
  const double q = conic.q;
  const double beta = gm * (1.0 - conic.e) / q;  // 2 gm / r0 - v0^2 at perihelion
  double dt = jd - conic.perihelion_jd;
  if (conic.e < 1.0) {
    const double a = q / (1.0 - conic.e);
    const double period = kTwoPi * std::sqrt(a * a * a / gm);
    dt = std::remainder(dt, period);
  }
  // f(s) = q s c1 + gm s^3 c3 - dt grows with s at the rate r >= q, so the
  // root lies between 0 and dt / q.
  double lo = std::fmin(0.0, dt / q);
  double hi = std::fmax(0.0, dt / q);
  // Newton's method from dt / q descends on the convex side; an ellipse
  // starts nearer, from the eccentric anomaly's first approximation.
  double s = dt / q;
  if (conic.e < 1.0) {
    const double a = q / (1.0 - conic.e);
    const double m = dt * std::sqrt(gm / (a * a * a));
    s = std::fmax(lo, std::fmin(hi, (m + conic.e * std::sin(m)) / std::sqrt(beta)));
  }
  Stumpff c;
  double r = q;
  for (int pass = 0; pass < 200; ++pass) {
    c = stumpff(beta * s * s);
    const double f = q * s * c.c1 + gm * s * s * s * c.c3 - dt;
    r = q * c.c0 + gm * s * s * c.c2;
    if (f > 0.0) {
      hi = s;
    } else {
      lo = s;
    }
    double next = s - f / r;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (next == s || hi - lo <= 4.0 * std::numeric_limits<double>::epsilon() * std::fabs(s)) {
      s = next;
      break;
    }
    s = next;
  }
  c = stumpff(beta * s * s);
  r = q * c.c0 + gm * s * s * c.c2;
  const double v0 = std::sqrt(gm * (1.0 + conic.e) / q);
  const double f = 1.0 - gm * s * s * c.c2 / q;
  const double g = q * s * c.c1;  // dt - gm s^3 c3, formed without the difference
  const double fdot = -gm * s * c.c1 / (r * q);
  const double gdot = 1.0 - gm * s * s * c.c2 / r;
  State state;
  state.position = (f * q) * conic.p + (g * v0) * conic.q_vec;
  state.velocity = (fdot * q) * conic.p + (gdot * v0) * conic.q_vec;
  return state;
}

Conic osculating_conic(const State& state, double jd, double gm) {
  const Vector3& r = state.position;
  const Vector3& v = state.velocity;
  const Vector3 h = cross(r, v);
  const double rn = norm(r);
  const double h2 = dot(h, h);
  const Vector3 e_vec = (1.0 / gm) * cross(v, h) - (1.0 / rn) * r;
  Conic c;
  c.e = norm(e_vec);
  c.q = h2 / (gm * (1.0 + c.e));
  const Vector3 w = (1.0 / std::sqrt(h2)) * h;
  if (c.e > 0.0) {
    c.p = (1.0 / c.e) * e_vec;
  } else {
    c.p = (1.0 / rn) * r;
  }
  c.q_vec = cross(w, c.p);
  // The time from perihelion (for an ellipse, the nearest perihelion) from
  // the place in the orbit's plane: by Kepler's equation of the ellipse or
  // the hyperbola, or near the parabola by the universal variable.
  const double x = dot(r, c.p);
  const double y = dot(r, c.q_vec);
  const double nu = std::atan2(y, x);
  double dt = 0.0;
  if (std::fabs(1.0 - c.e) < kNearParabolic) {
    // Near the parabola, where a is huge and Kepler's equation loses its
    // digits: the universal variable s of the place, from its distance y
    // across the axis, y = v0 q s c1(beta s^2), by Newton's method from the
    // parabola's s; then the time of Kepler's universal equation.
    const double beta = gm * (1.0 - c.e) / c.q;
    const double v0 = std::sqrt(gm * (1.0 + c.e) / c.q);
    double s = y / (v0 * c.q);
    for (int pass = 0; pass < 50; ++pass) {
      const Stumpff f = stumpff(beta * s * s);
      const double next = s - (v0 * c.q * s * f.c1 - y) / (v0 * c.q * f.c0);
      if (next == s) break;
      s = next;
    }
    const Stumpff f = stumpff(beta * s * s);
    dt = c.q * s * f.c1 + gm * s * s * s * f.c3;
  } else if (c.e < 1.0) {
    const double a = c.q / (1.0 - c.e);
    const double ecc_anomaly = 2.0 * std::atan2(std::sqrt(1.0 - c.e) * std::sin(nu / 2.0),
                                                std::sqrt(1.0 + c.e) * std::cos(nu / 2.0));
    const double m = ecc_anomaly - c.e * std::sin(ecc_anomaly);
    dt = m * std::sqrt(a * a * a / gm);
  } else {
    const double a = c.q / (c.e - 1.0);
    const double t = std::sqrt((c.e - 1.0) / (c.e + 1.0)) * std::tan(nu / 2.0);
    const double hyp = 2.0 * std::atanh(t);
    const double m = c.e * std::sinh(hyp) - hyp;
    dt = m * std::sqrt(a * a * a / gm);
  }
  c.perihelion_jd = jd - dt;
  return c;
}

}  // namespace mpeph::perturbed
