// mpeph's two-body motion of orbits near the parabola, far from perihelion,
// against the universal-variable solution of the independent ephemeris.
//   Authority: the two-body problem solved with universal variables and
//   Stumpff functions (independent_ephemeris.h), bracketed Newton's method
//   to 1e-15 in the variable.
//   Span: sungrazing orbits (q = 0.0001 to 0.005 AU) with e from 1 - 1e-4
//   to 1 + 1e-6, from 5 days to 300 years from perihelion, on both sides.
//   Tolerance: 1e-11 of r for the parabola and where Kepler's equation
//   takes over (both solutions in double precision; 300 years out the
//   reference keeps some 12 digits); 1e-8 of r where Gauss's series in A
//   are summed (their truncation at A^7).
#include "astro/two_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "authorities/independent_ephemeris.h"

namespace mpeph::authorities {
namespace {

constexpr double kGaussK = 0.01720209895;
const astro::Vector3 kP{1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0};
const astro::Vector3 kQ{2.0 / 3.0, 1.0 / 3.0, -2.0 / 3.0};

double length(const astro::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

double gap(const astro::Vector3& a, const astro::Vector3& b) {
  return length({a.x - b.x, a.y - b.y, a.z - b.z});
}

TEST(AuthorityTwoBody, NearParabolicOrbitsFarFromPerihelionAgreeWithUniversalVariables) {
  struct Case {
    const char* name;
    double q, e, dt;
    double tolerance;  // relative to r
  };
  constexpr double kExact = 1e-11;
  constexpr double kSeries = 1e-8;
  const Case cases[] = {
      {"parabola q = 0.001, 9 years out", 0.001, 1.0, 3299.0, kExact},
      {"parabola q = 0.001, 9 years before", 0.001, 1.0, -3299.0, kExact},
      {"parabola q = 0.001, 5 days out", 0.001, 1.0, 5.0, kExact},
      {"parabola q = 0.005, 39 years out", 0.005, 1.0, 14253.0, kExact},
      {"parabola q = 0.0001, 300 years out", 0.0001, 1.0, 1.1e5, kExact},
      {"ellipse e = 1 - 1e-6, q = 0.001, 9 years out (series)", 0.001, 1.0 - 1e-6, 3299.0, kSeries},
      {"ellipse e = 1 - 1e-6, q = 0.005, 39 years before (series)", 0.005, 1.0 - 1e-6, -14253.0,
       kSeries},
      {"hyperbola e = 1 + 1e-6, q = 0.005, 39 years out (series)", 0.005, 1.0 + 1e-6, 14253.0,
       kSeries},
      {"ellipse e = 1 - 1e-4, q = 0.001, 9 years out (Kepler)", 0.001, 1.0 - 1e-4, 3299.0, kExact},
      {"hyperbola e = 1 + 1e-4, q = 0.005, 39 years out (Kepler)", 0.005, 1.0 + 1e-4, 14253.0,
       kExact},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Conic orbit;
    orbit.q = c.q;
    orbit.e = c.e;
    orbit.perihelion_jd = 0.0;
    orbit.p = kP;
    orbit.q_axis = kQ;
    const astro::Vector3 expected = conic_position(orbit, c.dt);
    const astro::Vector3 mine = astro::two_body_position(c.q, c.e, c.dt, kP, kQ, kGaussK);
    const double r = length(expected);
    EXPECT_LE(gap(mine, expected), c.tolerance * r)
        << "r " << length(mine) << " AU, universal variables " << r << " AU";
    std::printf("  %s: r = %.6f AU, relative gap %.2g\n", c.name, r, gap(mine, expected) / r);
  }
}

}  // namespace
}  // namespace mpeph::authorities
