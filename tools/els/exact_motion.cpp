#include "els/exact_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "astro/constants.h"
#include "els/constants.h"

namespace mpeph::els {
namespace {

constexpr int kSolverSteps = 200;
constexpr double kSeriesLimit = 0.5;  // |z| below this: Stumpff functions by their series
constexpr int kSeriesTerms = 16;
constexpr double kHalf = 0.5;

// The Stumpff functions C(z) = (1 - cos sqrt z) / z and
// S(z) = (sqrt z - sin sqrt z) / sqrt z^3, continued to z <= 0.
struct Stumpff {
  double c = 0.0;
  double s = 0.0;
};

Stumpff stumpff(double z) {
  if (std::abs(z) < kSeriesLimit) {
    // C = sum (-z)^k / (2k + 2)!, S = sum (-z)^k / (2k + 3)!
    double c = 0.0, s = 0.0;
    double term_c = kHalf;      // 1 / 2!
    double term_s = 1.0 / 6.0;  // 1 / 3!
    for (int k = 0; k < kSeriesTerms; ++k) {
      c += term_c;
      s += term_s;
      term_c *= -z / ((2.0 * k + 3.0) * (2.0 * k + 4.0));
      term_s *= -z / ((2.0 * k + 4.0) * (2.0 * k + 5.0));
    }
    return {c, s};
  }
  if (z > 0.0) {
    const double r = std::sqrt(z);
    return {(1.0 - std::cos(r)) / z, (r - std::sin(r)) / (z * r)};
  }
  const double r = std::sqrt(-z);
  return {(std::cosh(r) - 1.0) / -z, (std::sinh(r) - r) / (-z * r)};
}

// Kepler's equation from perihelion in the universal anomaly chi:
// k dt = q chi + e chi^3 S(alpha chi^2), alpha = (1 - e) / q.  The left side
// grows with chi (its slope is the distance r), and k dt / q bounds the root.
double universal_anomaly(double q, double e, double alpha, double k_dt) {
  if (k_dt == 0.0) return 0.0;
  const double sign = k_dt > 0.0 ? 1.0 : -1.0;
  const double target = std::abs(k_dt);
  double lo = 0.0;
  double hi = target / q;
  // A near-circular ellipse has chi close to sqrt(a) M = alpha k dt.
  double chi = alpha > 0.0 ? std::min(hi, target * alpha) : hi * kHalf;
  // Newton's steps creep on the steep side of a hyperbola's exponential: a
  // step that would not halve the previous one gives way to bisection.
  double last_step = hi - lo;
  for (int step = 0; step < kSolverSteps; ++step) {
    const double z = alpha * chi * chi;
    const Stumpff st = stumpff(z);
    const double f = q * chi + e * chi * chi * chi * st.s - target;
    const double r = q + e * chi * chi * st.c;
    if (f == 0.0) break;
    if (f < 0.0) {
      lo = chi;
    } else {
      hi = chi;
    }
    double next = chi - f / r;
    if (!(next > lo && next < hi) || !std::isfinite(next) ||
        std::abs(next - chi) > kHalf * last_step) {
      next = lo + (hi - lo) * kHalf;
    }
    last_step = std::abs(next - chi);
    if (next == chi || hi - lo <= 4.0 * std::numeric_limits<double>::epsilon() * hi) {
      chi = next;
      break;
    }
    chi = next;
  }
  return sign * chi;
}

}  // namespace

PlanePosition exact_plane_position(double q, double e, double dt) {
  const double k = astro::kGaussK;
  const double alpha = (1.0 - e) / q;  // 1 / a
  if (alpha > 0.0) {
    // Whole revolutions change nothing: keep dt within half a period.
    const double period = 2.0 * std::numbers::pi / (k * std::pow(alpha, 1.5));
    dt -= std::round(dt / period) * period;
  }
  const double chi = universal_anomaly(q, e, alpha, k * dt);
  const Stumpff st = stumpff(alpha * chi * chi);
  // Lagrange's f and g from the state at perihelion: r0 = (q, 0), v0 = (0, v).
  const double f = 1.0 - chi * chi * st.c / q;
  const double g = dt - chi * chi * chi * st.s / k;
  const double speed = k * std::sqrt((1.0 + e) / q);
  return {f * q, g * speed};
}

astro::Vector3 exact_position_1950(const SourceMotion& source, double t) {
  static const astro::Matrix3 to_1950 = astro::ecliptic_j2000_to_equator_1950();
  const PlanePosition p = exact_plane_position(source.perihelion_distance, source.eccentricity,
                                               t - source.perihelion_jd);
  const astro::OrbitDirections d = astro::orbit_directions(source.angles);
  // The direction 90 degrees ahead of perihelion: pole x perihelion.
  const astro::Vector3 ahead{d.pole.y * d.perihelion.z - d.pole.z * d.perihelion.y,
                             d.pole.z * d.perihelion.x - d.pole.x * d.perihelion.z,
                             d.pole.x * d.perihelion.y - d.pole.y * d.perihelion.x};
  const astro::Vector3 ecliptic{d.perihelion.x * p.x + ahead.x * p.y,
                                d.perihelion.y * p.x + ahead.y * p.y,
                                d.perihelion.z * p.x + ahead.z * p.y};
  return astro::rotate(to_1950, ecliptic);
}

}  // namespace mpeph::els
