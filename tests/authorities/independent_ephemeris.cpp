#include "authorities/independent_ephemeris.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "authorities/erfa_reference.h"
#include "support/comet_magnitude.h"
#include "support/hg_magnitude.h"

namespace mpeph::authorities {
namespace {

// Gaussian gravitational constant (IAU 1976): k^2 is GM of the Sun in AU^3/day^2.
constexpr double kGauss = 0.01720209895;
constexpr double kNamedLayoutSlope = 0.25;
// The catalogues' comet slopes n start at 2.0; every minor planet's G lies below.
constexpr double kLeastCometSlope = 2.0;

// Columns first..last (1-based) of the line, completed with blanks to 94.
double field(std::string_view line, std::size_t first, std::size_t last) {
  std::string text(line.substr(0, std::min<std::size_t>(line.size(), 94)));
  text.resize(94, ' ');
  const std::string cut = text.substr(first - 1, last - first + 1);
  if (cut.find_first_not_of(' ') == std::string::npos) return 0.0;
  return std::stod(cut);
}

double jd_of(int year, int month, double day) {
  double djm0 = 0.0;
  double djm = 0.0;
  const int whole = static_cast<int>(std::floor(day));
  if (eraCal2jd(year, month, whole, &djm0, &djm) != 0) throw std::runtime_error("bad date");
  return djm0 + djm + (day - whole);
}

// Stumpff functions C(z) = (1 - cos sqrt z) / z and S(z) = (sqrt z - sin sqrt z) / z^1.5,
// continued to z <= 0; by their series near zero.
double stumpff_c(double z) {
  if (std::fabs(z) < 1e-2) {
    return 1.0 / 2 - z / 24 + z * z / 720 - z * z * z / 40320 + z * z * z * z / 3628800;
  }
  if (z > 0) return (1.0 - std::cos(std::sqrt(z))) / z;
  return (std::cosh(std::sqrt(-z)) - 1.0) / -z;
}

double stumpff_s(double z) {
  if (std::fabs(z) < 1e-2) {
    return 1.0 / 6 - z / 120 + z * z / 5040 - z * z * z / 362880 + z * z * z * z / 39916800;
  }
  if (z > 0) {
    const double s = std::sqrt(z);
    return (s - std::sin(s)) / (s * s * s);
  }
  const double s = std::sqrt(-z);
  return (std::sinh(s) - s) / (s * s * s);
}

}  // namespace

double light_time_per_au() { return 1.0 / ERFA_DC; }

bool is_comet(const Conic& orbit) { return orbit.slope >= kLeastCometSlope; }

Conic conic_of_element_line(std::string_view line) {
  const bool packed = line.size() >= 73 && line[72] == '.';
  Conic c;
  double mean_anomaly = 0.0;  // degrees, or days from perihelion for e >= 1
  double motion = 0.0;        // degrees per day
  double axis = 0.0;
  double omega = 0.0;
  double node = 0.0;
  double inclination = 0.0;
  double epoch = 0.0;
  if (packed) {
    c.abs_magnitude = field(line, 6, 10);
    mean_anomaly = field(line, 11, 20);
    omega = field(line, 21, 30);
    node = field(line, 31, 40);
    inclination = field(line, 41, 49);
    c.e = field(line, 50, 59);
    motion = field(line, 60, 70);
    axis = field(line, 71, 80);
    c.slope = field(line, 83, 86);
    epoch = jd_of(1900 + static_cast<int>(field(line, 89, 90)),
                  static_cast<int>(field(line, 91, 92)), field(line, 93, 94));
  } else {
    c.abs_magnitude = field(line, 11, 15);
    epoch = jd_of(1900 + static_cast<int>(field(line, 17, 18)),
                  static_cast<int>(field(line, 19, 20)), field(line, 21, 22));
    mean_anomaly = field(line, 23, 30);
    omega = field(line, 31, 38);
    node = field(line, 39, 45);
    inclination = field(line, 46, 51);
    c.e = field(line, 52, 59);
    axis = field(line, 60, 66);
    c.slope = kNamedLayoutSlope;
    // Kepler's third law: n = k / a^1.5 radians per day.
    motion = kGauss / std::pow(axis, 1.5) / ERFA_DD2R;
  }
  if (c.e < 1.0 && axis < 0.0) {
    // An ellipse in the perihelion form: -q, and the days from perihelion.
    c.q = -axis;
    c.perihelion_jd = epoch - mean_anomaly;
  } else if (c.e < 1.0) {
    c.q = axis * (1.0 - c.e);
    c.perihelion_jd = epoch - mean_anomaly / motion;
  } else {
    c.q = axis;
    c.perihelion_jd = epoch - mean_anomaly;
  }
  // Orbital plane -> ecliptic of 1950.0 -> equator of 1950.0.
  double r[3][3];
  eraIr(r);
  eraRz(-omega * ERFA_DD2R, r);
  eraRx(-inclination * ERFA_DD2R, r);
  eraRz(-node * ERFA_DD2R, r);
  eraRx(-kObliquity1950Degrees * ERFA_DD2R, r);
  c.p = {r[0][0], r[1][0], r[2][0]};
  c.q_axis = {r[0][1], r[1][1], r[2][1]};
  return c;
}

Conic conic_of_catalogue_orbit(const CatalogueOrbit& o) {
  Conic c;
  c.q = o.q;
  c.e = o.e;
  c.perihelion_jd = o.perihelion_jd;
  c.abs_magnitude = o.abs_magnitude;
  c.slope = o.slope;
  // Orbital plane -> ecliptic of J2000.0 -> equator of J2000.0 -> 1950.0.
  double r[3][3];
  eraIr(r);
  eraRz(-o.arg_perihelion * ERFA_DD2R, r);
  eraRx(-o.inclination * ERFA_DD2R, r);
  eraRz(-o.node * ERFA_DD2R, r);
  eraRx(-eraObl80(ERFA_DJ00, 0.0), r);
  double to_1950[3][3];
  eraPmat76(kJd1950, 0.0, to_1950);
  double m[3][3];
  eraRxr(to_1950, r, m);
  c.p = {m[0][0], m[1][0], m[2][0]};
  c.q_axis = {m[0][1], m[1][1], m[2][1]};
  return c;
}

astro::Vector3 conic_position(const Conic& o, double jd) {
  // Universal variable chi from perihelion (radial speed zero there):
  //   k dt = e chi^3 S(alpha chi^2) + q chi,  alpha = (1 - e) / q,
  // whose derivative in chi is the distance r = q + e chi^2 C(alpha chi^2) > 0,
  // so the root is bracketed and found by Newton's method kept inside the
  // bracket (bisection where a step would leave it or would not halve the
  // step before).
  const double dt = jd - o.perihelion_jd;
  const double alpha = (1.0 - o.e) / o.q;
  const double target = kGauss * dt;
  const auto f = [&](double chi) {
    const double z = alpha * chi * chi;
    return o.e * chi * chi * chi * stumpff_s(z) + o.q * chi - target;
  };
  double lo = 0.0;
  double hi = 0.0;
  double step = target / o.q;  // chi ~ k dt / q near perihelion, an upper bound in size
  if (step == 0.0) return {o.q * o.p.x, o.q * o.p.y, o.q * o.p.z};
  (step > 0 ? hi : lo) = step;
  while (f(hi) < 0.0) hi *= 2.0;
  while (f(lo) > 0.0) lo *= 2.0;
  double chi = 0.5 * (lo + hi);
  double step_before = hi - lo;
  for (int pass = 0; pass < 200; ++pass) {
    const double value = f(chi);
    if (value == 0.0) break;
    if (value < 0.0)
      lo = chi;
    else
      hi = chi;
    const double z = alpha * chi * chi;
    const double slope = o.q + o.e * chi * chi * stumpff_c(z);
    double next = chi - value / slope;
    // Bisection also where Newton's steps creep (far out on a hyperbola,
    // where the function grows exponentially, it moves by about
    // 1 / sqrt(-alpha) a step).
    if (!(next > lo && next < hi) || std::fabs(next - chi) > 0.5 * step_before) {
      next = 0.5 * (lo + hi);
    }
    step_before = std::fabs(next - chi);
    if (std::fabs(next - chi) <= 1e-15 * std::fmax(1.0, std::fabs(chi))) {
      chi = next;
      break;
    }
    chi = next;
  }
  const double z = alpha * chi * chi;
  // Lagrange's f and g from perihelion: r0 = q p, v0 = k sqrt((1 + e) / q) q_axis.
  const double lf = 1.0 - chi * chi * stumpff_c(z) / o.q;
  const double lg = dt - chi * chi * chi * stumpff_s(z) / kGauss;
  const double v0 = kGauss * std::sqrt((1.0 + o.e) / o.q);
  const double x = lf * o.q;
  const double y = lg * v0;
  return {x * o.p.x + y * o.q_axis.x, x * o.p.y + y * o.q_axis.y, x * o.p.z + y * o.q_axis.z};
}

double conic_speed(const Conic& o, double r) {
  const double alpha = (1.0 - o.e) / o.q;
  return kGauss * std::sqrt(std::fmax(0.0, 2.0 / r - alpha));
}

ReferenceRow reference_row(const Conic& orbit, double jd) {
  return reference_row_seen_from(orbit, jd, {0.0, 0.0, 0.0});
}

ReferenceRow reference_row_seen_from(const Conic& orbit, double jd,
                                     const astro::Vector3& observer) {
  const astro::Vector3 centre = earth_heliocentric_1950(jd);
  const astro::Vector3 earth{centre.x + observer.x, centre.y + observer.y, centre.z + observer.z};
  double emitted = jd;
  astro::Vector3 p{};
  astro::Vector3 g{};
  for (int pass = 0; pass < 50; ++pass) {
    p = conic_position(orbit, emitted);
    g = difference(p, earth);
    const double next = jd - length(g) * light_time_per_au();
    const bool settled = std::fabs(next - emitted) < 1e-12;
    emitted = next;
    if (settled) break;
  }
  p = conic_position(orbit, emitted);
  g = difference(p, earth);
  ReferenceRow row;
  double ra = 0.0;
  double dec = 0.0;
  double gv[3] = {g.x, g.y, g.z};
  eraC2s(gv, &ra, &dec);
  row.ra_hours = eraAnp(ra) / ERFA_DD2R / 15.0;
  row.dec_degrees = dec / ERFA_DD2R;
  row.delta = length(g);
  row.r = length(p);
  row.sun_distance = length(earth);
  const astro::Vector3 sun{-earth.x, -earth.y, -earth.z};
  row.elongation = separation(sun, g) / ERFA_DD2R;
  row.phase_angle = separation({-p.x, -p.y, -p.z}, {-g.x, -g.y, -g.z}) / ERFA_DD2R;
  row.magnitude = is_comet(orbit)
                      ? ::mpeph::testing::comet_total_magnitude(orbit.abs_magnitude, orbit.slope,
                                                                row.r, row.delta)
                      : ::mpeph::testing::hg_visual_magnitude(orbit.abs_magnitude, orbit.slope,
                                                              row.r, row.delta, row.phase_angle);
  return row;
}

}  // namespace mpeph::authorities
