// Two-body motion as a state vector, against the program's own two-body
// positions (a different method: Kepler's and Gauss's equations), and the
// osculating conic of a state read back.
#include "perturbed/conic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/constants.h"
#include "astro/two_body.h"

namespace mpeph::perturbed {
namespace {

constexpr double kGm = astro::kGaussK * astro::kGaussK;

Conic tilted(double q, double e, double perihelion_jd) {
  // P and Q of an orbit of i = 30 degrees, node 40, perihelion 50.
  const double i = 30.0 * astro::kDegree, node = 40.0 * astro::kDegree, w = 50.0 * astro::kDegree;
  const Vector3 p{std::cos(w) * std::cos(node) - std::sin(w) * std::sin(node) * std::cos(i),
                  std::cos(w) * std::sin(node) + std::sin(w) * std::cos(node) * std::cos(i),
                  std::sin(w) * std::sin(i)};
  const Vector3 q_vec{-std::sin(w) * std::cos(node) - std::cos(w) * std::sin(node) * std::cos(i),
                      -std::sin(w) * std::sin(node) + std::cos(w) * std::cos(node) * std::cos(i),
                      std::cos(w) * std::sin(i)};
  return Conic{q, e, perihelion_jd, p, q_vec};
}

struct ConicCase {
  const char* what;
  double q;
  double e;
};
constexpr ConicCase kConics[] = {
    {"main-belt ellipse", 2.55, 0.0786},
    {"near-Earth ellipse", 1.13, 0.223},
    {"comet's ellipse", 0.59, 0.967},
    {"near-parabolic ellipse", 0.35, 0.9999},
    {"parabola", 0.35, 1.0},
    {"hyperbola", 1.3, 1.2},
    {"circle", 1.0, 0.0},
};

// The position in the orbit's plane by Kepler's equation of the ellipse or
// the hyperbola, or Barker's of the parabola, in long double.
Vector3 kepler_position(const Conic& conic, double dt) {
  using L = long double;
  const L e = conic.e, q = conic.q, gm = kGm;
  L x = 0, y = 0;
  if (conic.e < 1.0) {
    const L a = q / (1 - e), n = std::sqrt(gm / (a * a * a));
    const L m = std::remainder(n * dt, 2 * 3.14159265358979323846264338327950288L);
    L ecc = m;
    for (int k = 0; k < 60; ++k) ecc -= (ecc - e * std::sin(ecc) - m) / (1 - e * std::cos(ecc));
    x = a * (std::cos(ecc) - e);
    y = a * std::sqrt(1 - e * e) * std::sin(ecc);
  } else if (conic.e > 1.0) {
    const L a = q / (e - 1), n = std::sqrt(gm / (a * a * a));
    const L m = n * dt;
    L hyp = std::asinh(m / e);
    for (int k = 0; k < 60; ++k) hyp -= (e * std::sinh(hyp) - hyp - m) / (e * std::cosh(hyp) - 1);
    x = a * (e - std::cosh(hyp));
    y = a * std::sqrt(e * e - 1) * std::sinh(hyp);
  } else {
    const L w = 1.5L * dt * std::sqrt(gm / (2 * q * q * q));
    const L yy = std::cbrt(w + std::sqrt(w * w + 1));
    const L d = yy - 1 / yy;  // tan(nu / 2)
    x = q * (1 - d * d);
    y = 2 * q * d;
  }
  return static_cast<double>(x) * conic.p + static_cast<double>(y) * conic.q_vec;
}

// Against Kepler's and Barker's equations, and the program's own two-body
// motion (Gauss's method near the parabola, whose series leave 3e-8 at 600
// days from perihelion for e = 0.967: there it is held to 1e-7).
TEST(ConicState, AgreesWithKeplersEquationAndTheProgramsTwoBodyMotion) {
  for (const ConicCase& c : kConics) {
    const Conic conic = tilted(c.q, c.e, 0.0);
    const bool gauss = c.e > 0.95 && c.e < 1.05;
    for (double dt = -3000.0; dt <= 3000.0; dt += 37.7) {
      const Vector3 mine = conic_state(conic, dt, kGm).position;
      const Vector3 kepler = kepler_position(conic, dt);
      EXPECT_LT(norm(mine - kepler) / norm(kepler), 1e-13) << c.what << " at " << dt;
      const Vector3 program =
          astro::two_body_position(c.q, c.e, dt, conic.p, conic.q_vec, astro::kGaussK);
      EXPECT_LT(norm(mine - program) / norm(program), gauss ? 1e-7 : 1e-9)
          << c.what << " at " << dt;
    }
  }
}

// The velocity is the derivative of the position.
TEST(ConicState, VelocityIsTheRateOfThePosition) {
  for (const ConicCase& c : kConics) {
    const Conic conic = tilted(c.q, c.e, 2451545.0);
    for (const double dt : {-400.0, -3.0, 0.0, 0.7, 55.0, 2000.0}) {
      const double t = 2451545.0 + dt;
      constexpr double h = 1.0 / 64.0;  // a step that the Julian Date holds exactly
      const auto at = [&](double k) { return conic_state(conic, t + k * h, kGm).position; };
      // The central difference of fourth order.
      const Vector3 rate = (1.0 / (12.0 * h)) * ((8.0 * at(1) - 8.0 * at(-1)) - (at(2) - at(-2)));
      const Vector3 v = conic_state(conic, t, kGm).velocity;
      EXPECT_LT(norm(rate - v) / norm(v), 1e-8) << c.what << " at " << dt;
    }
  }
}

// The conic of a state is the conic the state came from.
TEST(OsculatingConic, ReadsBackTheConicOfAState) {
  for (const ConicCase& c : kConics) {
    if (c.e == 0.0) continue;  // a circle has no perihelion to read back
    const Conic conic = tilted(c.q, c.e, 2451545.0);
    for (const double dt : {-700.0, -1.5, 3.0, 250.0}) {
      const double t = 2451545.0 + dt;
      const Conic back = osculating_conic(conic_state(conic, t, kGm), t, kGm);
      EXPECT_NEAR(back.q, c.q, 1e-12 * c.q) << c.what;
      EXPECT_NEAR(back.e, c.e, 1e-11) << c.what;
      // An ellipse's conic counts from its nearest perihelion.
      double passage = back.perihelion_jd - conic.perihelion_jd;
      if (c.e < 1.0) {
        const double a = c.q / (1.0 - c.e);
        passage = std::remainder(passage, 2.0 * astro::kPi * std::sqrt(a * a * a / kGm));
      }
      EXPECT_NEAR(passage, 0.0, 1e-6) << c.what << " at " << dt;
      EXPECT_LT(norm(back.p - conic.p), 1e-9) << c.what;
      EXPECT_LT(norm(back.q_vec - conic.q_vec), 1e-9) << c.what;
    }
  }
}

}  // namespace
}  // namespace mpeph::perturbed
