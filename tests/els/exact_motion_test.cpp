// The exact two-body motion of the source orbit against the classical
// solutions of Kepler's equation: E - e sin E = M for an ellipse,
// e sinh H - H = M for a hyperbola (x = a (cos E - e), y = b sin E and
// x = a (e - cosh H), y = |a| sqrt(e^2 - 1) sinh H).
#include "els/exact_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kGaussK = 0.01720209895;

struct Plane {
  double x, y;
};

// Kepler's equation by Newton's method, from a start on the far side of the
// root, run until it settles.
Plane classical(double q, double e, double dt) {
  const double a = q / (1.0 - e);
  const double m = kGaussK * dt / std::pow(std::abs(a), 1.5);
  if (e < 1.0) {
    double ea = m;
    for (int k = 0; k < 100; ++k) ea -= (ea - e * std::sin(ea) - m) / (1.0 - e * std::cos(ea));
    return {a * (std::cos(ea) - e), a * std::sqrt(1.0 - e * e) * std::sin(ea)};
  }
  double h = std::asinh(m / e);
  for (int k = 0; k < 100; ++k) h -= (e * std::sinh(h) - h - m) / (e * std::cosh(h) - 1.0);
  return {-a * (e - std::cosh(h)), -a * std::sqrt(e * e - 1.0) * std::sinh(h)};
}

TEST(ExactMotion, AgreesWithKeplersEquation) {
  struct Case {
    const char* what;
    double q, e, dt;
  };
  const Case cases[] = {
      {"near-circular ellipse", 2.5, 0.05, 400.0},
      {"eccentric ellipse, many revolutions", 0.2, 0.8, -9000.0},
      {"hyperbola near perihelion", 0.320662, 2.7151, 100.0},
      // Far out on a steep hyperbola (73 years from perihelion, ~1000 AU):
      // Newton's steps alone from the bound of the root creep and never arrive.
      {"hyperbola 73 years after perihelion", 0.320662, 2.7151, 26700.0},
      {"hyperbola 73 years before perihelion", 0.320662, 2.7151, -26700.0},
      {"hyperbola of e = 1.2, 50 years out", 1.5, 1.2, 18000.0},
  };
  for (const Case& c : cases) {
    const mpeph::els::PlanePosition p = mpeph::els::exact_plane_position(c.q, c.e, c.dt);
    const Plane want = classical(c.q, c.e, c.dt);
    const double r = std::hypot(want.x, want.y);
    EXPECT_NEAR(p.x, want.x, 1e-10 * r) << c.what;
    EXPECT_NEAR(p.y, want.y, 1e-10 * r) << c.what;
  }
}

}  // namespace
