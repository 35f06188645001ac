#include "astro/two_body.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <optional>
#include <string>

#include "astro/constants.h"
#include "checked/checked_math.h"
#include "ends/run_end.h"
#include "support/run_end_of.h"
#include "tests/astro/near.h"

namespace mpeph::astro {
namespace {

using testing::cross;
using testing::difference;
using testing::dot;
using testing::kTruePi;
using testing::length;
using testing::near;
using testing::scaled;
using testing::sum;

// An inclined orbital frame: P, Q orthonormal, W = P x Q.
const Vector3 kP{1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0};
const Vector3 kQ{2.0 / 3.0, 1.0 / 3.0, -2.0 / 3.0};

Vector3 position(double q, double e, double dt) {
  return two_body_position(q, e, dt, kP, kQ, kGaussK);
}

// x - sin x and sinh x - x without the cancellation of small arguments.
double x_minus_sin(double x) {
  if (std::fabs(x) >= 0.5) return x - std::sin(x);
  double term = x * x * x / 6.0;
  double total = 0.0;
  for (int n = 1; n < 12; ++n) {
    total += term;
    term *= -x * x / ((2.0 * n + 2.0) * (2.0 * n + 3.0));
  }
  return total;
}
double sinh_minus_x(double x) {
  if (std::fabs(x) >= 0.5) return std::sinh(x) - x;
  double term = x * x * x / 6.0;
  double total = 0.0;
  for (int n = 1; n < 12; ++n) {
    total += term;
    term *= x * x / ((2.0 * n + 2.0) * (2.0 * n + 3.0));
  }
  return total;
}

struct Residuals {
  double out_of_plane = 0.0;  // |position . W| / r
  double conic = 0.0;         // relative distance of the point from the conic
  double time = 0.0;          // relative residual of Kepler's (or Barker's) equation
};

// How far a position is from the two-body relations: it must lie in the
// plane of P and Q, on the conic of q and e, and at the anomaly that
// Kepler's equation (Barker's for the parabola) gives for dt.
Residuals residuals(double q, double e, double dt, const Vector3& pos) {
  const double x = dot(pos, kP);
  const double y = dot(pos, kQ);
  Residuals out;
  out.out_of_plane = std::fabs(dot(pos, cross(kP, kQ))) / length(pos);
  double m = 0.0;
  double m_of_position = 0.0;
  if (e < 1.0) {
    const double a = q / (1.0 - e);
    const double b = a * std::sqrt(1.0 - e * e);
    const double cos_e = x / a + e;
    const double sin_e = y / b;
    out.conic = std::fabs(std::hypot(cos_e, sin_e) - 1.0);
    m = kGaussK / std::pow(a, 1.5) * dt;
    double anomaly = std::atan2(sin_e, cos_e);
    anomaly += 2.0 * kTruePi * std::round((m - anomaly) / (2.0 * kTruePi));
    m_of_position = (1.0 - e) * anomaly + e * x_minus_sin(anomaly);
  } else if (e > 1.0) {
    const double a = q / (e - 1.0);
    const double b = a * std::sqrt(e * e - 1.0);
    const double cosh_h = e - x / a;
    const double sinh_h = y / b;
    out.conic = std::fabs(cosh_h - std::sqrt(1.0 + sinh_h * sinh_h)) / cosh_h;
    m = kGaussK / std::pow(a, 1.5) * dt;
    const double h = std::asinh(sinh_h);
    m_of_position = (e - 1.0) * h + e * sinh_minus_x(h);
  } else {
    const double s = y / (2.0 * q);
    out.conic = std::fabs(x - q * (1.0 - s * s)) / (q * (1.0 + s * s));
    m = kGaussK * dt / std::sqrt(2.0 * q * q * q);
    m_of_position = s + s * s * s / 3.0;
  }
  out.time = m == 0.0 ? std::fabs(m_of_position) : std::fabs(m_of_position - m) / std::fabs(m);
  return out;
}

struct Motion {
  double vis_viva = 0.0;          // relative residual of v^2 = k^2 (2/r - 1/a)
  double angular_momentum = 0.0;  // relative residual of |r x v| = k sqrt(q (1 + e))
};

// The energy and angular momentum relations with the velocity from a
// central difference of positions h days apart on each side.
Motion motion(double q, double e, double dt, double h) {
  const Vector3 r = position(q, e, dt);
  const Vector3 v = scaled(difference(position(q, e, dt + h), position(q, e, dt - h)), 0.5 / h);
  const double k2 = kGaussK * kGaussK;
  const double expected_v2 = k2 * (2.0 / length(r) - (1.0 - e) / q);
  const double expected_h = kGaussK * std::sqrt(q * (1.0 + e));
  return {std::fabs(dot(v, v) - expected_v2) / expected_v2,
          std::fabs(length(cross(r, v)) - expected_h) / expected_h};
}

struct Orbit {
  const char* name;
  double q, e, dt;
  double time_tol;      // Kepler's equation; Gauss's series are good to about 1e-8 only
  double motion_tol;    // limited by the central difference (and the series)
  double h;             // half step of the central difference, days
  bool check_momentum;  // not where r x v cancels beyond what the difference resolves
};

constexpr double kKepler = 1e-12;
constexpr double kSeries = 1e-7;
constexpr double kDifference = 1e-8;
constexpr double kSeriesDifference = 5e-7;

const Orbit kOrbits[] = {
    {"ellipse", 1.2, 0.3, 137.0, kKepler, kDifference, 1e-3, true},
    {"ellipse at e = 0.95", 1.0, 0.95, 400.0, kKepler, kDifference, 1e-2, true},
    {"near-parabolic ellipse, series", 0.5, 0.99, 2000.0, kSeries, kSeriesDifference, 1e-2, true},
    {"near-parabolic ellipse, handed over", 0.5, 0.99, -20000.0, kKepler, kDifference, 0.1, true},
    {"parabola", 1.0, 1.0, 100.0, kKepler, kDifference, 1e-3, true},
    // A stays 0: no hand-over, however far out (a hand-over would meet n = 0).
    {"parabola far out", 1.0, 1.0, 1e5, kKepler, kDifference, 0.1, true},
    {"near-parabolic hyperbola, series", 1.0, 1.01, 1000.0, kSeries, kSeriesDifference, 1e-2, true},
    {"near-parabolic hyperbola, handed over", 1.0, 1.01, 1e5, kKepler, kDifference, 0.1, true},
    {"hyperbola at e = 1.05", 1.0, 1.05, 400.0, kKepler, kDifference, 1e-2, true},
    {"hyperbola", 2.0, 1.5, -300.0, kKepler, kDifference, 1e-2, true},
    {"hyperbola with |1/a| < 0.01", 10.0, 1.05, 1e5, kKepler, kDifference, 0.1, true},
    {"near-parabolic, |1/a| < 0.01, handed over", 3.0, 1.02, -2e6, kKepler, kDifference, 1.0, true},
    {"hyperbola with huge M (exp range)", 1.0, 2.0, 1e9, kKepler, kDifference, 100.0, false},
};

// The size of each kind of conic: a = q / (1 - e), n = k / |a|^1.5
// (Kepler's third law for a body of negligible mass), nothing for the
// parabola.
TEST(ConicSize, SemimajorAxisAndMeanMotionOfEachKind) {
  struct Case {
    const char* what;
    double q, e, u, a;
  };
  for (const Case c :
       {Case{"ellipse", 1.5, 0.25, 0.5, 2.0}, Case{"hyperbola", 1.0, 1.5, -0.5, -2.0},
        Case{"circle", 4.0, 0.0, 0.25, 4.0}, Case{"parabola", 1.0, 1.0, 0.0, 0.0}}) {
    const ConicSize size = conic_size(c.q, c.e, kGaussK);
    EXPECT_EQ(size.u, c.u) << c.what;
    EXPECT_EQ(size.a, c.a) << c.what;
    const double n = c.a == 0.0 ? 0.0 : kGaussK / std::pow(std::fabs(c.a), 1.5);
    EXPECT_TRUE(near(size.n, n, 1e-18)) << c.what;
  }
}

TEST(TwoBody, PositionsObeyConicKeplerEnergyAndAngularMomentumForEachKind) {
  for (const Orbit& o : kOrbits) {
    SCOPED_TRACE(o.name);
    const Residuals r = residuals(o.q, o.e, o.dt, position(o.q, o.e, o.dt));
    EXPECT_LE(r.out_of_plane, 1e-15);
    EXPECT_LE(r.conic, 1e-13);
    EXPECT_LE(r.time, o.time_tol);
    const Motion m = motion(o.q, o.e, o.dt, o.h);
    EXPECT_LE(m.vis_viva, o.motion_tol);
    if (o.check_momentum) {
      EXPECT_LE(m.angular_momentum, o.motion_tol);
    }
  }
}

TEST(TwoBody, AtPerihelionEveryKindGivesQTimesP) {
  for (const double e : {0.0, 0.3, 0.95, 0.97, 1.0, 1.03, 1.05, 2.5}) {
    SCOPED_TRACE(e);
    const double q = 0.75;
    EXPECT_TRUE(near(position(q, e, 0.0), scaled(kP, q), 1e-15));
  }
}

TEST(TwoBody, BoundaryEccentricitiesGoToKeplerAndInnerOnesToTheSeries) {
  // At dt = 400 days (q = 1) the series are still in use inside the band,
  // and their truncation shows as a time residual above 1e-11, while
  // Kepler's equation is met to rounding: this tells the kinds apart.
  const double q = 1.0;
  const double dt = 400.0;
  for (const double e : {0.95, 1.05}) {
    SCOPED_TRACE(e);
    EXPECT_LE(residuals(q, e, dt, position(q, e, dt)).time, 1e-13);
  }
  for (const double e : {0.95 + 1e-12, 1.05 - 1e-12}) {
    SCOPED_TRACE(e);
    EXPECT_GT(residuals(q, e, dt, position(q, e, dt)).time, 1e-11);
  }
}

TEST(TwoBody, OppositeTimesShareXAndMirrorY) {
  for (const Orbit& o : kOrbits) {
    SCOPED_TRACE(o.name);
    const Vector3 after = position(o.q, o.e, o.dt);
    const Vector3 before = position(o.q, o.e, -o.dt);
    const double tol = 1e-14 * length(after);
    EXPECT_TRUE(near(dot(before, kP), dot(after, kP), tol));
    EXPECT_TRUE(near(dot(before, kQ), -dot(after, kQ), tol));
  }
}

TEST(TwoBody, ManyPeriodsLaterTheUnreducedAnomalyGivesTheSamePlace) {
  const double q = 1.2;
  const double e = 0.3;
  const double a = q / (1.0 - e);
  const double period = 2.0 * kTruePi * std::pow(a, 1.5) / kGaussK;
  const Vector3 first = position(q, e, 137.0);
  EXPECT_TRUE(near(position(q, e, 137.0 + 1e4 * period), first, 1e-9));
  EXPECT_TRUE(near(position(q, e, 137.0 - 1e4 * period), first, 1e-9));
}

// Newton's method for Kepler's equation as first tried: from E = M, at most
// 26 corrections, tolerance 1e-10.
bool plain_newton_settles(double m, double e) {
  double anomaly = m;
  for (int i = 0; i < 26; ++i) {
    const double next =
        anomaly + (m - (anomaly - e * std::sin(anomaly))) / (1.0 - e * std::cos(anomaly));
    if (std::fabs(next - anomaly) < 1e-10) return true;
    anomaly = next;
  }
  return false;
}

TEST(TwoBody, NearlyParabolicEllipseIsSolvedWherePlainNewtonCycles) {
  // e = 0.99, q = 0.5: handed over to Kepler's equation at these mean
  // anomalies, where Newton's method from E = M does not settle.
  const double q = 0.5;
  const double e = 0.99;
  const double a = 1.0 / ((1.0 - e) / q);
  const double n = kGaussK / std::pow(a, 1.5);
  for (const double m : {0.14, 0.15, 0.195, 0.235, 0.26, 0.305, 0.35, -0.14, -0.26, -0.35}) {
    SCOPED_TRACE(m);
    const double dt = m / n;
    ASSERT_FALSE(plain_newton_settles(n * dt, e));
    const Residuals r = residuals(q, e, dt, position(q, e, dt));
    EXPECT_LE(r.conic, 1e-13);
    EXPECT_LE(r.time, 1e-12);
  }
}

TEST(TwoBody, AbandonedNewtonOverflowLeavesNoArithmeticFlag) {
  // e = 3, M = 709: from E = M, e (X - 1/X) / 2 overflows on the first
  // correction; the safeguarded solution must not be reported as an overflow.
  const double q = 1.0;
  const double e = 3.0;
  const double n = kGaussK / std::pow(q / (e - 1.0), 1.5);
  const double dt = 709.0 / n;
  checked::clear_float_flags();
  const Vector3 pos = position(q, e, dt);
  EXPECT_EQ(std::fetestexcept(checked::kFailureFlags), 0);
  EXPECT_LE(residuals(q, e, dt, pos).time, 1e-12);
}

// Barker's equation s + s^3 / 3 = M of the parabola, solved apart: Newton's
// method in long double from s = cbrt(3 |M|), which lies beyond the root,
// where the curve is convex, so that every step moves toward the root
// without passing it.
long double barker_root(long double m) {
  long double s = std::cbrt(3.0L * std::fabs(m));
  for (int i = 0; i < 200; ++i) {
    const long double next = s - (s + s * s * s / 3.0L - std::fabs(m)) / (1.0L + s * s);
    if (!(next < s)) break;
    s = next;
  }
  return std::copysign(s, m);
}

// The parabola's position from Barker's equation: x = q (1 - s^2),
// y = 2 q s, with M = k dt / sqrt(2 q^3).
Vector3 barker_position(double q, double dt) {
  const long double ql = q;
  const long double s = barker_root(kGaussK * dt / std::sqrt(2.0L * ql * ql * ql));
  const auto x = static_cast<double>(ql * (1.0L - s * s));
  const auto y = static_cast<double>(2.0L * ql * s);
  return sum(scaled(kP, x), scaled(kQ, y));
}

TEST(TwoBody, SungrazingParabolasFarFromPerihelionFollowBarkersEquation) {
  struct Case {
    const char* name;
    double q;   // AU
    double dt;  // days from perihelion
  };
  const Case cases[] = {
      // Far enough out that Newton's method from tau = c does not reach the
      // root within its 21 corrections.
      {"q = 0.001 AU, 9 years after perihelion", 0.001, 3299.0},
      {"q = 0.001 AU, 9 years before perihelion", 0.001, -3299.0},
      {"q = 0.001 AU, 14 months out", 0.001, 430.0},
      {"Kreutz-like, q = 0.005 AU, 39 years out", 0.005, 14253.0},
      {"q = 0.005 AU, 6 years out", 0.005, 2200.0},
      {"q = 0.0001 AU, 300 years out", 0.0001, 1.1e5},
      // Nearer, where the iteration settles.
      {"q = 0.005 AU, 100 days out", 0.005, 100.0},
      {"q = 0.001 AU, 20 days out", 0.001, -20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 expected = barker_position(c.q, c.dt);
    const Vector3 pos = position(c.q, 1.0, c.dt);
    EXPECT_TRUE(near(length(pos), length(expected), 1e-12 * length(expected)));
    EXPECT_TRUE(near(pos, expected, 1e-12 * length(expected)));
  }
}

// Newton's method for Gauss's cubic tau + tau^3 / 3 = c as first written:
// from tau = c, at most 21 corrections, tolerance 1e-10; empty where the
// last correction still misses the tolerance.
std::optional<double> plain_cubic_newton(double c) {
  double tau = c;
  for (int i = 0; i < 21; ++i) {
    const double next = tau + (c - ((1.0 / 3.0) * (tau * tau * tau) + tau)) / (tau * tau + 1.0);
    if (std::fabs(next - tau) < 1e-10) return next;
    tau = next;
  }
  return std::nullopt;
}

TEST(TwoBody, ParabolaWhereNewtonsCubicSettlesIsUnchangedBitForBit) {
  // q = 0.001 AU: c = dt k sqrt(0.5 / q^3) passes from the dates where the
  // iteration settles to those where it does not near dt = 80 days.  Where
  // it settles, the position is the one its tau gives (for e = 1 the
  // factors are 1: s = tau, x = q (1 - s^2), y = 2 q s).
  const double q = 0.001;
  const double w0 = kGaussK * std::sqrt(0.5 / (q * q * q));
  int settled = 0;
  int unsettled = 0;
  for (double dt = -150.0; dt <= 150.0; dt += 0.37) {
    const std::optional<double> tau = plain_cubic_newton(dt * w0);
    if (!tau) {
      ++unsettled;
      continue;
    }
    ++settled;
    const double s = *tau;
    const double x = q * (1.0 - s * s);
    const double y = (q * s) * 2.0;
    const Vector3 expected{kP.x * x + kQ.x * y, kP.y * x + kQ.y * y, kP.z * x + kQ.z * y};
    const Vector3 pos = position(q, 1.0, dt);
    EXPECT_EQ(pos.x, expected.x) << dt;
    EXPECT_EQ(pos.y, expected.y) << dt;
    EXPECT_EQ(pos.z, expected.z) << dt;
  }
  // The sweep crosses the change of method on both sides of perihelion.
  EXPECT_GT(settled, 0);
  EXPECT_GT(unsettled, 0);
}

TEST(TwoBody, CubicFarBeyondTheRangeOfItsSquareLeavesNoArithmeticFlag) {
  // q = 1e-70 AU, 10 days out: c is about 1.2e104, where tau^3 of Newton's
  // first steps overflows; the closed form still gives Barker's root, and
  // the abandoned overflow is not reported.
  const double q = 1e-70;
  checked::clear_float_flags();
  const Vector3 pos = position(q, 1.0, 10.0);
  EXPECT_EQ(std::fetestexcept(checked::kFailureFlags), 0);
  EXPECT_TRUE(near(length(pos), length(barker_position(q, 10.0)), 1e-12 * length(pos)));
}

int run_end_code(double q, double e, double dt, ends::EndKind kind) {
  checked::clear_float_flags();
  const std::optional<ends::RunEnd> end = mpeph::testing::run_end_of([&] { position(q, e, dt); });
  if (!end) {
    ADD_FAILURE() << "no RunEnd";
    return -1;
  }
  EXPECT_EQ(static_cast<int>(end->kind), static_cast<int>(kind));
  return end->code;
}

TEST(TwoBody, ZeroOrNegativePerihelionDistanceEndsWithTheArithmeticReport) {
  EXPECT_EQ(run_end_code(0.0, 0.5, 10.0, ends::EndKind::error_report), checked::kDivideByZero);
  EXPECT_EQ(run_end_code(-1.0, 0.5, 10.0, ends::EndKind::error_report), checked::kSqrtNegative);
}

TEST(TwoBody, HyperbolicAnomalyBeyondTheRangeOfExpIsAnOrbitFailure) {
  // e = 1.9, q = 1e-100: M is about 1.75e308, so e sinh H - H = M needs
  // exp(H) above the largest double; c0 still stays finite.
  run_end_code(1e-100, 1.9, 1.19e160, ends::EndKind::orbit_failure);
  EXPECT_EQ(std::fetestexcept(checked::kFailureFlags), 0);
}

}  // namespace
}  // namespace mpeph::astro
