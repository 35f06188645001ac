#include "astro/two_body.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <optional>

#include "checked/checked_math.h"
#include "ends/places.h"
#include "ends/run_end.h"

namespace mpeph::astro {
namespace {

// The kinds of solution are chosen by e - 0.95 and e - 1.05 against zero.
constexpr double kEllipseLimit = 0.95;
constexpr double kHyperbolaLimit = 1.05;

constexpr int kKeplerCorrections = 26;
constexpr double kKeplerTolerance = 1e-10;
constexpr int kTimeFactorPasses = 21;
constexpr int kCubicCorrections = 21;
constexpr double kSeriesTolerance = 1e-10;
// Beyond |A| = 0.2 the series give way to Kepler's equation.
constexpr double kHandOver = 0.2;

// Gauss's time factor: 1 - sum of these times A^2 ... A^7.
constexpr std::size_t kTimeFactorLowestPower = 2;
constexpr std::array<double, 6> kTimeFactorSeries = {
    3.0 / 175.0, 2.0 / 525.0, 372.0 / 336875.0, 8044.0 / 21896875.0, 0.000131675, 4.9577e-05};
// The anomaly factor: 1 + sum of these times A^1 ... A^7.
constexpr std::array<double, 7> kAnomalyFactorSeries = {
    2.0 / 5.0,  38.0 / 175.0, 328.0 / 2625.0, 24726.0 / 336875.0, 114344.0 / 2627625.0,
    0.02592289, 0.01548368};

// The safeguarded solution of Kepler's equation.
constexpr int kSafeguardSteps = 200;
// asinh x = ln 2x to double precision beyond this argument.
constexpr double kLargeSinh = 1e150;
constexpr double kLog10Of2 = 0.30102999566398120;
constexpr double kLog10OfE = 0.43429448190325182;
// W^2 + 1 rounds to W^2 far below this, and W^2 is finite up to it.
constexpr double kLargeCubic = 1e150;

// The conic of a position from Kepler's equation.
enum class Kind { elliptic, hyperbolic };

struct Derived {
  double u = 0.0;      // inverse semimajor axis
  double a = 0.0;      // semimajor axis (negative for a hyperbola; 0 for a parabola)
  double n = 0.0;      // mean motion, rad/day
  double w0 = 0.0;     // k sqrt(0.5 / q^3)
  double m = 0.0;      // mean anomaly, unreduced
  double c0 = 0.0;     // dt W0
  double g1 = 0.0;     // sqrt((1 + 9e) / 10)
  double alpha = 0.0;  // 5 (1 - e) / (1 + 9e)
  double g2 = 0.0;     // sqrt(5 (1 + e) / (1 + 9e))
};

struct PlaneCoordinates {
  double x = 0.0;  // toward perihelion
  double y = 0.0;  // toward true anomaly 90 degrees
};

[[noreturn]] void fail_orbit() {
  constexpr ends::Place at = ends::place::kOrbitSolution;
  // An earlier plain arithmetic failure is the one reported.
  checked::check_float_flags(at);
  throw ends::RunEnd{ends::EndKind::orbit_failure, 0, 0, {}, at};
}

// The mean motion n = k a^(-3/2), W0 = k sqrt(1 / (2 q^3)) of the parabola,
// and the factors of Gauss's method: g1 = sqrt((1 + 9e) / 10),
// alpha = 5 (1 - e) / (1 + 9e), g2 = sqrt(5 (1 + e) / (1 + 9e)).
Derived derive(double q, double e, double dt, double k) {
  Derived d;
  const ConicSize size = conic_size(q, e, k);
  d.u = size.u;
  d.a = size.a;
  d.n = size.n;
  d.w0 = k * checked::checked_sqrt(0.5 / (q * q * q), ends::place::kParabolicMotion);
  d.m = d.n * dt;
  d.c0 = dt * d.w0;
  constexpr ends::Place at = ends::place::kSeriesFactors;
  d.g1 = checked::checked_sqrt((1.0 + 9.0 * e) / 10.0, at);
  d.alpha = (5.0 * (1.0 - e)) / (1.0 + 9.0 * e);
  d.g2 = checked::checked_sqrt((5.0 * (1.0 + e)) / (1.0 + 9.0 * e), at);
  return d;
}

// Kepler's equation by Newton's method from E = M, the elliptic form for
// e <= 1 and the hyperbolic one beyond; empty when it does not settle within
// its corrections or would take exp beyond its range.
std::optional<double> kepler_newton(double m, double e, ends::Interrupt* interrupt) {
  double anomaly = m;
  for (int correction = 1; correction <= kKeplerCorrections; ++correction) {
    ends::poll(interrupt);
    double next = 0.0;
    if (e <= 1.0) {
      constexpr ends::Place at = ends::place::kKeplerEllipse;
      next = anomaly + (m - (anomaly - e * checked::checked_sin(anomaly, at))) /
                           (1.0 - e * checked::checked_cos(anomaly, at));
    } else {
      if (std::fabs(anomaly) > checked::kExpArgumentLimit) return std::nullopt;
      const double x = checked::checked_exp(anomaly, ends::place::kKeplerHyperbola);
      next =
          anomaly + (m - ((e * (x - 1.0 / x)) * 0.5 - anomaly)) / ((e * (x + 1.0 / x)) * 0.5 - 1.0);
    }
    if (std::fabs(next - anomaly) < kKeplerTolerance) return next;
    anomaly = next;
  }
  return std::nullopt;
}

struct EquationValue {
  double f = 0.0;
  double df = 0.0;
};

// E - e sin E - M, increasing in E for e <= 1.
struct EllipticEquation {
  double e = 0.0;
  double m = 0.0;
  EquationValue operator()(double anomaly) const {
    constexpr ends::Place at = ends::place::kSafeguardedKepler;
    return {(anomaly - e * checked::checked_sin(anomaly, at)) - m,
            1.0 - e * checked::checked_cos(anomaly, at)};
  }
};

// e sinh H - H - |M| divided by e (so that no product overflows), for
// 0 <= H <= the limit of exp; increasing in H for e > 1.
struct HyperbolicEquation {
  double e = 0.0;
  double m = 0.0;
  EquationValue operator()(double h) const {
    const double x = checked::checked_exp(h, ends::place::kSafeguardedKepler);
    const double sinh_h = (x - 1.0 / x) * 0.5;
    const double cosh_h = (x + 1.0 / x) * 0.5;
    return {sinh_h - (h + m) / e, cosh_h - 1.0 / e};
  }
};

// The root of an increasing equation with f(lo) <= 0 <= f(hi), by Newton's
// method kept inside the bracket, bisecting where a Newton step would leave
// it or would not halve the step before last.  Empty on a bad bracket or if
// the step limit is reached.
template <class Equation>
std::optional<double> bracketed_root(const Equation& equation, double lo, double hi,
                                     ends::Interrupt* interrupt) {
  if (!(std::isfinite(lo) && std::isfinite(hi) && lo <= hi)) return std::nullopt;
  if (equation(lo).f > 0.0 || equation(hi).f < 0.0) return std::nullopt;
  double x = lo + (hi - lo) * 0.5;
  double step = hi - lo;
  double step_before = step;
  for (int i = 0; i < kSafeguardSteps; ++i) {
    ends::poll(interrupt);
    const EquationValue v = equation(x);
    if (v.f == 0.0) return x;
    if (v.f < 0.0) {
      lo = x;
    } else {
      hi = x;
    }
    const double newton = x - v.f / v.df;
    if (v.df > 0.0 && std::fabs(newton - x) < kKeplerTolerance) return newton;
    const bool inside = v.df > 0.0 && newton > lo && newton < hi;
    const bool fast = std::fabs(2.0 * v.f) <= std::fabs(step_before * v.df);
    double next = newton;
    if (!(inside && fast)) {
      next = lo + (hi - lo) * 0.5;
      if (!(next > lo && next < hi)) return x;  // the bracket holds no other double
    }
    step_before = step;
    step = next - x;
    if (std::fabs(step) < kKeplerTolerance) return next;
    x = next;
  }
  return std::nullopt;
}

// asinh x for x >= 0 through the common logarithm.
double inverse_sinh(double x) {
  constexpr ends::Place at = ends::place::kSafeguardedKepler;
  if (x > kLargeSinh) return (checked::checked_log10(x, at) + kLog10Of2) / kLog10OfE;
  return checked::checked_log10(x + checked::checked_sqrt(x * x + 1.0, at), at) / kLog10OfE;
}

// e sinh H - H = M for e > 1, H of the sign of M.  The root in H >= 0 for |M|
// lies between asinh(|M| / e) and asinh(|M| / (e - 1)); bounds spoilt by
// rounding are widened to 0 and to the limit of exp.
std::optional<double> safeguarded_hyperbola(double m, double e, ends::Interrupt* interrupt) {
  const double target = std::fabs(m);
  const HyperbolicEquation equation{e, target};
  const double limit = checked::kExpArgumentLimit;
  double lo = std::min(inverse_sinh(target / e), limit);
  double hi =
      target > (e - 1.0) * kLargeSinh ? limit : std::min(inverse_sinh(target / (e - 1.0)), limit);
  if (equation(lo).f > 0.0) lo = 0.0;
  if (equation(hi).f < 0.0) hi = limit;
  const std::optional<double> root = bracketed_root(equation, lo, hi, interrupt);
  if (!root) return std::nullopt;
  return std::copysign(*root, m);
}

// Kepler's equation: Newton's method as the orbit computation has always
// done it, and where that does not settle, the safeguarded method.  The
// abandoned attempt leaves no arithmetic flag behind.
double solve_kepler(double m, double e, ends::Interrupt* interrupt) {
  std::fexcept_t flags{};
  std::fegetexceptflag(&flags, checked::kFailureFlags);
  if (const std::optional<double> settled = kepler_newton(m, e, interrupt)) return *settled;
  std::fesetexceptflag(&flags, checked::kFailureFlags);
  const std::optional<double> root =
      e <= 1.0 ? bracketed_root(EllipticEquation{e, m}, m - 1.0, m + 1.0, interrupt)
               : safeguarded_hyperbola(m, e, interrupt);
  if (!root) fail_orbit();
  return *root;
}

// Position in the plane from the eccentric or hyperbolic anomaly.
PlaneCoordinates conic_position(const Derived& d, double e, Kind kind, double anomaly) {
  if (d.n == 0.0) fail_orbit();
  const double b = d.a * checked::checked_sqrt(std::fabs(1.0 - e * e), ends::place::kPlaneEllipse);
  if (kind == Kind::elliptic) {
    constexpr ends::Place at = ends::place::kPlaneEllipse;
    return {d.a * (checked::checked_cos(anomaly, at) - e),
            std::fabs(b) * checked::checked_sin(anomaly, at)};
  }
  const double x = checked::checked_exp(anomaly, ends::place::kPlaneHyperbola);
  const double cosh_h = (x + 1.0 / x) * 0.5;
  const double sinh_h = (x - 1.0 / x) * 0.5;
  return {d.a * (cosh_h - e), std::fabs(b) * sinh_h};
}

// The real root of tau + tau^3 / 3 = c in closed form (Cardano):
// W = 1.5 |c|, y = cbrt(W + sqrt(W^2 + 1)), tau = y - 1 / y with the sign of
// c.  Beyond |W| = 1e150, W^2 + 1 rounds to W^2, so sqrt(W^2 + 1) is W
// exactly and is taken as such, where W^2 itself would overflow.
double cubic_closed_form(double c) {
  const double w = 1.5 * std::fabs(c);
  const double root =
      w > kLargeCubic ? w : checked::checked_sqrt(w * w + 1.0, ends::place::kParabolicMotion);
  const double y = std::cbrt(w + root);
  return std::copysign(y - 1.0 / y, c);
}

// tau + tau^3 / 3 = c by Newton's method from tau = c, at most 21
// corrections.  Where the last one still misses the tolerance (a large c: a
// small q far from perihelion), Newton's method from tau = c is still far
// from the root, and the closed form gives it instead; the abandoned
// attempt leaves no arithmetic flag behind.
double cubic_root(double c, ends::Interrupt* interrupt) {
  std::fexcept_t flags{};
  std::fegetexceptflag(&flags, checked::kFailureFlags);
  double tau = c;
  for (int correction = 1; correction <= kCubicCorrections; ++correction) {
    ends::poll(interrupt);
    const double next = tau + (c - ((1.0 / 3.0) * (tau * tau * tau) + tau)) / (tau * tau + 1.0);
    if (std::fabs(next - tau) < kSeriesTolerance) return next;
    tau = next;
  }
  std::fesetexceptflag(&flags, checked::kFailureFlags);
  return cubic_closed_form(c);
}

// Sum of coefficient * A^p from the lowest power p upward, the powers formed
// by repeated multiplication from the left (A2 = A A, A3 = A2 A, ...).
template <std::size_t N>
double series_sum(const std::array<double, N>& coefficients, std::size_t lowest_power, double a) {
  double power = a;
  for (std::size_t p = 1; p < lowest_power; ++p) power = power * a;
  double sum = 0.0;
  for (const double coefficient : coefficients) {
    sum = sum + coefficient * power;
    power = power * a;
  }
  return sum;
}

PlaneCoordinates parabolic_plane(double q, double e, double s) {
  const double s2 = s * s;
  const double h = 1.0 / (1.0 + e);
  const double d = 1.0 / (1.0 + ((1.0 - e) * s2) * h);
  return {(q * (1.0 - s2)) * d, ((q * s) * 2.0) * d};
}

// Gauss's method for orbits near the parabola, handing over to Kepler's
// equation where |A| exceeds 0.2.
PlaneCoordinates near_parabolic_position(double q, double e, const Derived& d,
                                         ends::Interrupt* interrupt) {
  double factor = 1.0;
  for (int pass = 1;; ++pass) {
    ends::poll(interrupt);
    const double c = (d.c0 * d.g1) * factor;
    const double tau = cubic_root(c, interrupt);
    const double a = (tau * tau) * d.alpha;
    if (a > kHandOver) {
      return conic_position(d, e, Kind::elliptic, solve_kepler(d.m, e, interrupt));
    }
    if (a < -kHandOver) {
      return conic_position(d, e, Kind::hyperbolic, solve_kepler(d.m, e, interrupt));
    }
    const double next = 1.0 - series_sum(kTimeFactorSeries, kTimeFactorLowestPower, a);
    if (std::fabs(next - factor) < kSeriesTolerance) {
      const double anomaly_factor = 1.0 + series_sum(kAnomalyFactorSeries, 1, a);
      const double s = (d.g2 * anomaly_factor) * tau;
      return parabolic_plane(q, e, s);
    }
    if (pass == kTimeFactorPasses) fail_orbit();
    factor = next;
  }
}

}  // namespace

ConicSize conic_size(double q, double e, double k) {
  ConicSize size;
  size.u = (1.0 - e) / q;
  if (size.u != 0.0) {
    size.a = 1.0 / size.u;
    size.n = k / checked::checked_pow(std::fabs(size.a), 1.5, ends::place::kMeanMotion);
  }
  return size;
}

Vector3 two_body_position(double q, double e, double dt, const Vector3& p, const Vector3& q_vec,
                          double k, ends::Interrupt* interrupt) {
  const Derived d = derive(q, e, dt, k);
  PlaneCoordinates xy;
  if (e - kEllipseLimit <= 0.0) {
    xy = conic_position(d, e, Kind::elliptic, solve_kepler(d.m, e, interrupt));
  } else if (e - kHyperbolaLimit >= 0.0) {
    xy = conic_position(d, e, Kind::hyperbolic, solve_kepler(d.m, e, interrupt));
  } else {
    xy = near_parabolic_position(q, e, d, interrupt);
  }
  return Vector3{p.x * xy.x + q_vec.x * xy.y, p.y * xy.x + q_vec.y * xy.y,
                 p.z * xy.x + q_vec.z * xy.y};
}

Vector3 two_body_velocity(double q, double e, const Vector3& position, const Vector3& p,
                          const Vector3& q_vec, double k) {
  const double r =
      std::sqrt((position.x * position.x + position.y * position.y) + position.z * position.z);
  const double cos_v = ((position.x * p.x + position.y * p.y) + position.z * p.z) / r;
  const double sin_v = ((position.x * q_vec.x + position.y * q_vec.y) + position.z * q_vec.z) / r;
  const double speed = k / std::sqrt(q * (1.0 + e));
  const double along_p = -sin_v * speed;
  const double along_q = (e + cos_v) * speed;
  return Vector3{p.x * along_p + q_vec.x * along_q, p.y * along_p + q_vec.y * along_q,
                 p.z * along_p + q_vec.z * along_q};
}

}  // namespace mpeph::astro
