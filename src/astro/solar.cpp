#include "astro/solar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "astro/constants.h"
#include "astro/newcomb_precession.h"
#include "astro/solar_terms.h"
#include "checked/checked_math.h"
#include "ends/places.h"

namespace mpeph::astro {
namespace {

// Origins and units of the time arguments.
constexpr double kJd1900 = 2415020.0;  // 1900 January 0.5
constexpr double kJd1850 = 2396758.0;  // 1850 January 0.5
constexpr double kJd1800 = 2378496.0;  // 1800 January 0.5
constexpr double kDaysPerCentury = 36525.0;
constexpr double kDaysPerYear = 365.25;

// Mean elements, radians, as polynomials (constant term first).
constexpr std::array<double, 3> kSunMeanLongitude = {4.881627934111871, 628.3319509909086,
                                                     5.279620987282842e-06};
constexpr std::array<double, 4> kSunMeanAnomaly = {6.256583580497099, 628.3019457267408,
                                                   -2.617993877991491e-06, -5.817764173314427e-08};
constexpr std::array<double, 4> kMoonMeanLongitude = {5.859485105530519, 8399.709200339594,
                                                      4.619304753611657e-05, 6.544984694978729e-08};
constexpr std::array<double, 4> kMoonNode = {0.5807638839584459, -33.75728238223387,
                                             3.964806284113784e-05, 3.470781143063166e-08};
constexpr std::array<double, 4> kMoonPerigee = {3.933938487925745, 71.01833330913286,
                                                -0.0001752456013106637, 1.773109075921903e-07};

// Radius perturbations and the elliptic radius are in this unit of log10 R.
constexpr double kLogRadiusUnit = 1e-09;

struct TimeArguments {
  double t = 0.0;       // Julian centuries from 1900 January 0.5
  double years = 0.0;   // Julian years from 1850 January 0.5
  double t_1800 = 0.0;  // Julian centuries from 1800 January 0.5
};

// Sums of the perturbations: longitude and latitude in 0.001", log R in 1e-9.
struct Perturbations {
  double longitude = 0.0;
  double log_radius = 0.0;
  double latitude = 0.0;
};

struct MoonArguments {
  double elongation = 0.0;         // D
  double anomaly = 0.0;            // l
  double latitude_argument = 0.0;  // F
  double sun_less_node = 0.0;      // L - node
};

// Horner's scheme, constant term first in the table.
template <std::size_t N>
double horner(const std::array<double, N>& c, double x) {
  double r = c[N - 1];
  for (std::size_t k = N - 1; k-- > 0;) r = r * x + c[k];
  return r;
}

TimeArguments time_arguments(double jd) {
  return {(jd - kJd1900) / kDaysPerCentury, (jd - kJd1850) / kDaysPerYear,
          (jd - kJd1800) / kDaysPerCentury};
}

MoonArguments moon_arguments(double t_1800, double sun_longitude) {
  const double lm = horner(kMoonMeanLongitude, t_1800);
  const double node = horner(kMoonNode, t_1800);
  const double perigee = horner(kMoonPerigee, t_1800);
  return {lm - sun_longitude, lm - perigee, lm - node, sun_longitude - node};
}

// The Moon's perturbations, with the Sun's uncorrected mean anomaly g.
Perturbations lunar_perturbations(const MoonArguments& moon, double g) {
  constexpr ends::Place at = ends::place::kLunarTerms;
  Perturbations s;
  for (const LunarTerm& term : kLunarLongitudeTerms) {
    const double a = (term.d * moon.elongation + term.l * moon.anomaly) + term.g * g;
    s.longitude = s.longitude + term.longitude_sin * checked::checked_sin(a, at);
    s.log_radius = s.log_radius + term.log_radius_cos * checked::checked_cos(a, at);
  }
  for (const LunarLatitudeTerm& term : kLunarLatitudeTerms) {
    const double a =
        (term.f * moon.latitude_argument + term.l * moon.anomaly) + term.n * moon.sun_less_node;
    s.latitude = s.latitude + term.latitude_sin * checked::checked_sin(a, at);
  }
  return s;
}

// Mean anomalies of the planets, Jupiter's with the great inequality.
std::array<double, kPlanetCount> planet_mean_anomalies(double years) {
  std::array<double, kPlanetCount> m{};
  for (std::size_t p = 0; p < kPlanetCount; ++p) {
    m[p] = kPlanetMeanAnomalies[p].at_epoch + kPlanetMeanAnomalies[p].per_year * years;
  }
  double& jupiter = m[static_cast<std::size_t>(Planet::jupiter)];
  const double saturn = m[static_cast<std::size_t>(Planet::saturn)];
  // The great inequality in Jupiter's mean anomaly, radians:
  // 0.00579904067 sin(5 MS - 2 MJ - 0.000397401726 Y + 1.1719644977).
  const double argument = ((5.0 * saturn - 2.0 * jupiter) - 0.000397401726 * years) + 1.1719644977;
  jupiter = jupiter + 0.00579904067 * checked::checked_sin(argument, ends::place::kGreatInequality);
  return m;
}

// The long-period terms, 0.001".
double long_period_terms(double t) {
  constexpr ends::Place at = ends::place::kLongPeriodTerms;
  double lp = 0.0;
  for (const LongPeriodTerm& term : kLongPeriodTerms) {
    lp = lp + (term.amplitude + term.amplitude_rate * t) *
                  checked::checked_sin(term.phase + term.rate * t, at);
  }
  return lp;
}

// The elliptic terms with the corrected g: the equation of the centre,
// 0.001", and the logarithm of the elliptic radius vector, 1e-9.  Row m of
// both takes the sine and the cosine of the same multiple of g, so the two
// sums are formed in one pass (each in its own order).
struct EllipticTerms {
  double centre = 0.0;
  double log_radius = 0.0;
};

EllipticTerms elliptic_terms(double t, double g) {
  constexpr ends::Place at = ends::place::kEllipticTerms;
  static_assert(kEquationOfCentre.size() == kLogRadiusTerms.size());
  EllipticTerms out;
  out.log_radius = horner(kLogRadiusConstant, t);
  for (std::size_t m = 0; m < kEquationOfCentre.size(); ++m) {
    const double multiple = static_cast<double>(m + 1) * g;
    out.centre = out.centre + horner(kEquationOfCentre[m], t) * checked::checked_sin(multiple, at);
    out.log_radius =
        out.log_radius - horner(kLogRadiusTerms[m], t) * checked::checked_cos(multiple, at);
  }
  return out;
}

// The planetary terms with their integers as doubles, converted once when
// the program is compiled (each converts exactly, so every product is the
// one the integers give).
using PlanetaryCoefficients = PlanetaryTermOf<double>;

constexpr auto kPlanetaryCoefficients = [] {
  std::array<PlanetaryCoefficients, kPlanetaryTerms.size()> out{};
  for (std::size_t k = 0; k < kPlanetaryTerms.size(); ++k) {
    const PlanetaryTerm& t = kPlanetaryTerms[k];
    const auto exact = [](int n) { return static_cast<double>(n); };
    out[k] = {t.planet,
              exact(t.i),
              exact(t.j),
              exact(t.longitude_cos),
              exact(t.longitude_sin),
              exact(t.log_radius_cos),
              exact(t.log_radius_sin),
              exact(t.latitude_cos),
              exact(t.latitude_sin)};
  }
  return out;
}();

// The largest |i| and |j| of the terms: with them one test before the
// terms bounds every argument i m + j g.
constexpr double largest_multiple(bool of_planet) {
  double largest = 0.0;
  for (const PlanetaryCoefficients& c : kPlanetaryCoefficients) {
    const double multiple = of_planet ? c.i : c.j;
    largest = std::max(largest, multiple < 0.0 ? -multiple : multiple);
  }
  return largest;
}
constexpr double kLargestI = largest_multiple(true);
constexpr double kLargestJ = largest_multiple(false);

// The terms in table order; Checked: each sine and cosine tests its
// argument (the first too large is reported), else none does.
template <bool Checked>
void add_planetary_terms(const std::array<double, kPlanetCount>& m, double g, Perturbations& s) {
  constexpr ends::Place at = ends::place::kPlanetaryTerms;
  for (const PlanetaryCoefficients& term : kPlanetaryCoefficients) {
    const double a = term.i * m[static_cast<std::size_t>(term.planet)] + term.j * g;
    double cos_a = 0.0;
    double sin_a = 0.0;
    if constexpr (Checked) {
      cos_a = checked::checked_cos(a, at);
      sin_a = checked::checked_sin(a, at);
    } else {
      cos_a = std::cos(a);
      sin_a = std::sin(a);
    }
    s.longitude = (term.longitude_cos * cos_a + term.longitude_sin * sin_a) + s.longitude;
    s.log_radius = (term.log_radius_cos * cos_a + term.log_radius_sin * sin_a) + s.log_radius;
    s.latitude = (term.latitude_cos * cos_a + term.latitude_sin * sin_a) + s.latitude;
  }
}

// Adds the planetary perturbations to s, rows in table order.  When the
// largest argument any term can have stays below the limit of the checked
// sine and cosine (always, for the dates of a table), the terms skip their
// own tests; otherwise each is tested, as the checked functions do.
void add_planetary_perturbations(const std::array<double, kPlanetCount>& m, double g,
                                 Perturbations& s) {
  // The sum of the |m| bounds the largest of them, and a mean anomaly that
  // is not a number makes the bound none, so that the tested terms take it
  // as before.  The margin covers the rounding of the products and the sum.
  double sum_m = 0.0;
  for (const double anomaly : m) sum_m = sum_m + std::fabs(anomaly);
  constexpr double kMargin = 1.0 + 1e-9;
  const double bound = (kLargestI * sum_m + kLargestJ * std::fabs(g)) * kMargin;
  if (bound < checked::kTrigArgumentLimit) {
    add_planetary_terms<false>(m, g, s);
  } else {
    add_planetary_terms<true>(m, g, s);
  }
}

// Mean obliquity of the ecliptic of date, radians (powers of T, not Horner).
double mean_obliquity(double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  // Newcomb's 23 deg 27' 8.26" - 46.845" T - 0.0059" T^2 + 0.00181" T^3, in degrees.
  return (((23.4522944 - 0.0130125 * t) - 1.63889e-06 * t2) + 5.0278e-07 * t3) / kDegreesPerRadian;
}

}  // namespace

SolarCoordinatesOfDate solar_coordinates_of_date(double jd) {
  const TimeArguments time = time_arguments(jd);
  const double sun_longitude = horner(kSunMeanLongitude, time.t);
  double g = horner(kSunMeanAnomaly, time.t);

  Perturbations s = lunar_perturbations(moon_arguments(time.t_1800, sun_longitude), g);
  const std::array<double, kPlanetCount> planets = planet_mean_anomalies(time.years);
  const double lp = long_period_terms(time.t);
  g = g + lp / kMasPerRadian;

  const EllipticTerms elliptic = elliptic_terms(time.t, g);
  const double elliptic_radius = checked::checked_pow(10.0, elliptic.log_radius * kLogRadiusUnit,
                                                      ends::place::kEllipticRadius);
  add_planetary_perturbations(planets, g, s);

  SolarCoordinatesOfDate out;
  out.radius =
      checked::checked_pow(10.0, s.log_radius * kLogRadiusUnit, ends::place::kRadiusVector) *
      elliptic_radius;
  out.longitude = sun_longitude + ((s.longitude + lp) + elliptic.centre) / kMasPerRadian;
  out.latitude = s.latitude / kMasPerRadian;
  out.obliquity = mean_obliquity(time.t);
  return out;
}

Vector3 solar_position(double jd) {
  constexpr ends::Place at = ends::place::kSolarRectangular;
  const SolarCoordinatesOfDate sun = solar_coordinates_of_date(jd);
  const double cos_b = checked::checked_cos(sun.latitude, at);
  const double sin_b = checked::checked_sin(sun.latitude, at);
  const double cos_l = checked::checked_cos(sun.longitude, at);
  const double sin_l = checked::checked_sin(sun.longitude, at);
  const double cos_e = checked::checked_cos(sun.obliquity, at);
  const double sin_e = checked::checked_sin(sun.obliquity, at);
  const Vector3 of_date{
      (sun.radius * cos_b) * cos_l,
      sun.radius * ((cos_b * sin_l) * cos_e - sin_b * sin_e),
      sun.radius * ((cos_b * sin_l) * sin_e + sin_b * cos_e),
  };
  return precess_to_1950(jd, of_date);
}

}  // namespace mpeph::astro
