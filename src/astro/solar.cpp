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

// The derivative of that polynomial with respect to x.
template <std::size_t N>
double horner_derivative(const std::array<double, N>& c, double x) {
  double r = 0.0;
  for (std::size_t k = N - 1; k > 0; --k) r = r * x + static_cast<double>(k) * c[k];
  return r;
}

// The rates of the time arguments, per day: T and the centuries from 1800
// per day, and the years from 1850 per day.
constexpr double kCenturiesPerDay = 1.0 / kDaysPerCentury;
constexpr double kYearsPerDay = 1.0 / kDaysPerYear;

TimeArguments time_arguments(double jd) {
  return {(jd - kJd1900) / kDaysPerCentury, (jd - kJd1850) / kDaysPerYear,
          (jd - kJd1800) / kDaysPerCentury};
}

// The Moon's arguments; with Rates, `rate` gets their rates per day (the
// Sun's mean longitude changing at sun_longitude_rate).
template <bool Rates>
MoonArguments moon_arguments(double t_1800, double sun_longitude, double sun_longitude_rate,
                             MoonArguments& rate) {
  const double lm = horner(kMoonMeanLongitude, t_1800);
  const double node = horner(kMoonNode, t_1800);
  const double perigee = horner(kMoonPerigee, t_1800);
  if constexpr (Rates) {
    const double lm_rate = horner_derivative(kMoonMeanLongitude, t_1800) * kCenturiesPerDay;
    const double node_rate = horner_derivative(kMoonNode, t_1800) * kCenturiesPerDay;
    const double perigee_rate = horner_derivative(kMoonPerigee, t_1800) * kCenturiesPerDay;
    rate = {lm_rate - sun_longitude_rate, lm_rate - perigee_rate, lm_rate - node_rate,
            sun_longitude_rate - node_rate};
  }
  return {lm - sun_longitude, lm - perigee, lm - node, sun_longitude - node};
}

// The Moon's perturbations, with the Sun's uncorrected mean anomaly g; with
// Rates, `rate` gets their rates per day from those of the arguments.
template <bool Rates>
Perturbations lunar_perturbations(const MoonArguments& moon, double g,
                                  const MoonArguments& moon_rate, double g_rate,
                                  Perturbations& rate) {
  constexpr ends::Place at = ends::place::kLunarTerms;
  Perturbations s;
  for (const LunarTerm& term : kLunarLongitudeTerms) {
    const double a = (term.d * moon.elongation + term.l * moon.anomaly) + term.g * g;
    const double sin_a = checked::checked_sin(a, at);
    const double cos_a = checked::checked_cos(a, at);
    s.longitude = s.longitude + term.longitude_sin * sin_a;
    s.log_radius = s.log_radius + term.log_radius_cos * cos_a;
    if constexpr (Rates) {
      const double a_rate =
          (term.d * moon_rate.elongation + term.l * moon_rate.anomaly) + term.g * g_rate;
      rate.longitude = rate.longitude + term.longitude_sin * cos_a * a_rate;
      rate.log_radius = rate.log_radius - term.log_radius_cos * sin_a * a_rate;
    }
  }
  for (const LunarLatitudeTerm& term : kLunarLatitudeTerms) {
    const double a =
        (term.f * moon.latitude_argument + term.l * moon.anomaly) + term.n * moon.sun_less_node;
    s.latitude = s.latitude + term.latitude_sin * checked::checked_sin(a, at);
    if constexpr (Rates) {
      const double a_rate = (term.f * moon_rate.latitude_argument + term.l * moon_rate.anomaly) +
                            term.n * moon_rate.sun_less_node;
      rate.latitude = rate.latitude + term.latitude_sin * checked::checked_cos(a, at) * a_rate;
    }
  }
  return s;
}

// Mean anomalies of the planets, Jupiter's with the great inequality; with
// Rates, `rate` gets their rates per day.
template <bool Rates>
std::array<double, kPlanetCount> planet_mean_anomalies(double years,
                                                       std::array<double, kPlanetCount>& rate) {
  std::array<double, kPlanetCount> m{};
  for (std::size_t p = 0; p < kPlanetCount; ++p) {
    m[p] = kPlanetMeanAnomalies[p].at_epoch + kPlanetMeanAnomalies[p].per_year * years;
    if constexpr (Rates) rate[p] = kPlanetMeanAnomalies[p].per_year * kYearsPerDay;
  }
  constexpr auto kJupiter = static_cast<std::size_t>(Planet::jupiter);
  constexpr auto kSaturn = static_cast<std::size_t>(Planet::saturn);
  double& jupiter = m[kJupiter];
  const double saturn = m[kSaturn];
  // The great inequality in Jupiter's mean anomaly, radians:
  // 0.00579904067 sin(5 MS - 2 MJ - 0.000397401726 Y + 1.1719644977).
  const double argument = ((5.0 * saturn - 2.0 * jupiter) - 0.000397401726 * years) + 1.1719644977;
  jupiter = jupiter + 0.00579904067 * checked::checked_sin(argument, ends::place::kGreatInequality);
  if constexpr (Rates) {
    const double argument_rate =
        (5.0 * rate[kSaturn] - 2.0 * rate[kJupiter]) - 0.000397401726 * kYearsPerDay;
    rate[kJupiter] = rate[kJupiter] + 0.00579904067 * std::cos(argument) * argument_rate;
  }
  return m;
}

// The long-period terms, 0.001"; with Rates, `rate` gets their rate per day.
template <bool Rates>
double long_period_terms(double t, double& rate) {
  constexpr ends::Place at = ends::place::kLongPeriodTerms;
  double lp = 0.0;
  for (const LongPeriodTerm& term : kLongPeriodTerms) {
    const double phase = term.phase + term.rate * t;
    const double amplitude = term.amplitude + term.amplitude_rate * t;
    const double sin_phase = checked::checked_sin(phase, at);
    lp = lp + amplitude * sin_phase;
    if constexpr (Rates) {
      rate = rate + (term.amplitude_rate * sin_phase + amplitude * std::cos(phase) * term.rate) *
                        kCenturiesPerDay;
    }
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

// With Rates, `rate` gets the rates per day of both, g changing at g_rate.
template <bool Rates>
EllipticTerms elliptic_terms(double t, double g, double g_rate, EllipticTerms& rate) {
  constexpr ends::Place at = ends::place::kEllipticTerms;
  static_assert(kEquationOfCentre.size() == kLogRadiusTerms.size());
  EllipticTerms out;
  out.log_radius = horner(kLogRadiusConstant, t);
  if constexpr (Rates)
    rate.log_radius = horner_derivative(kLogRadiusConstant, t) * kCenturiesPerDay;
  for (std::size_t m = 0; m < kEquationOfCentre.size(); ++m) {
    const double multiple = static_cast<double>(m + 1) * g;
    const double centre = horner(kEquationOfCentre[m], t);
    const double radius = horner(kLogRadiusTerms[m], t);
    const double sin_m = checked::checked_sin(multiple, at);
    const double cos_m = checked::checked_cos(multiple, at);
    out.centre = out.centre + centre * sin_m;
    out.log_radius = out.log_radius - radius * cos_m;
    if constexpr (Rates) {
      const double multiple_rate = static_cast<double>(m + 1) * g_rate;
      rate.centre =
          rate.centre + (horner_derivative(kEquationOfCentre[m], t) * kCenturiesPerDay * sin_m +
                         centre * cos_m * multiple_rate);
      rate.log_radius =
          rate.log_radius - (horner_derivative(kLogRadiusTerms[m], t) * kCenturiesPerDay * cos_m -
                             radius * sin_m * multiple_rate);
    }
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
// With Rates, `rate` gets the rates per day of the sums, the arguments
// changing at m_rate and g_rate.
template <bool Checked, bool Rates>
void add_planetary_terms(const std::array<double, kPlanetCount>& m, double g,
                         const std::array<double, kPlanetCount>& m_rate, double g_rate,
                         Perturbations& s, Perturbations& rate) {
  constexpr ends::Place at = ends::place::kPlanetaryTerms;
  // The sines and cosines first, then the sums: each sum takes the same
  // products in the same order, and keeps to the registers between calls.
  constexpr std::size_t kTerms = kPlanetaryCoefficients.size();
  std::array<double, kTerms> cosines;
  std::array<double, kTerms> sines;
  for (std::size_t k = 0; k < kTerms; ++k) {
    const PlanetaryCoefficients& term = kPlanetaryCoefficients[k];
    const double a = term.i * m[static_cast<std::size_t>(term.planet)] + term.j * g;
    if constexpr (Checked) {
      cosines[k] = checked::checked_cos(a, at);
      sines[k] = checked::checked_sin(a, at);
    } else {
      cosines[k] = std::cos(a);
      sines[k] = std::sin(a);
    }
  }
  for (std::size_t k = 0; k < kTerms; ++k) {
    const PlanetaryCoefficients& term = kPlanetaryCoefficients[k];
    const double cos_a = cosines[k];
    const double sin_a = sines[k];
    s.longitude = (term.longitude_cos * cos_a + term.longitude_sin * sin_a) + s.longitude;
    s.log_radius = (term.log_radius_cos * cos_a + term.log_radius_sin * sin_a) + s.log_radius;
    s.latitude = (term.latitude_cos * cos_a + term.latitude_sin * sin_a) + s.latitude;
  }
  if constexpr (Rates) {
    for (std::size_t k = 0; k < kTerms; ++k) {
      const PlanetaryCoefficients& term = kPlanetaryCoefficients[k];
      const double cos_a = cosines[k];
      const double sin_a = sines[k];
      const double a_rate =
          term.i * m_rate[static_cast<std::size_t>(term.planet)] + term.j * g_rate;
      rate.longitude =
          rate.longitude + (term.longitude_sin * cos_a - term.longitude_cos * sin_a) * a_rate;
      rate.log_radius =
          rate.log_radius + (term.log_radius_sin * cos_a - term.log_radius_cos * sin_a) * a_rate;
      rate.latitude =
          rate.latitude + (term.latitude_sin * cos_a - term.latitude_cos * sin_a) * a_rate;
    }
  }
}

// Adds the planetary perturbations to s, rows in table order.  When the
// largest argument any term can have stays below the limit of the checked
// sine and cosine (always, for the dates of a table), the terms skip their
// own tests; otherwise each is tested, as the checked functions do.
template <bool Rates>
void add_planetary_perturbations(const std::array<double, kPlanetCount>& m, double g,
                                 const std::array<double, kPlanetCount>& m_rate, double g_rate,
                                 Perturbations& s, Perturbations& rate) {
  // The sum of the |m| bounds the largest of them, and a mean anomaly that
  // is not a number makes the bound none, so that the tested terms take it
  // as before.  The margin covers the rounding of the products and the sum.
  double sum_m = 0.0;
  for (const double anomaly : m) sum_m = sum_m + std::fabs(anomaly);
  constexpr double kMargin = 1.0 + 1e-9;
  const double bound = (kLargestI * sum_m + kLargestJ * std::fabs(g)) * kMargin;
  if (bound < checked::kTrigArgumentLimit) {
    add_planetary_terms<false, Rates>(m, g, m_rate, g_rate, s, rate);
  } else {
    add_planetary_terms<true, Rates>(m, g, m_rate, g_rate, s, rate);
  }
}

// Mean obliquity of the ecliptic of date, radians (powers of T, not Horner).
double mean_obliquity(double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  // Newcomb's 23 deg 27' 8.26" - 46.845" T - 0.0059" T^2 + 0.00181" T^3, in degrees.
  return (((23.4522944 - 0.0130125 * t) - 1.63889e-06 * t2) + 5.0278e-07 * t3) / kDegreesPerRadian;
}

// Its rate, radians per day.
double mean_obliquity_rate(double t) {
  return ((-0.0130125 - 2.0 * 1.63889e-06 * t) + 3.0 * 5.0278e-07 * (t * t)) / kDegreesPerRadian *
         kCenturiesPerDay;
}

// The theory; with Rates, `rate` gets the rates per day of the coordinates,
// with PlanetaryRates those of the planetary terms among them.
template <bool Rates, bool PlanetaryRates = Rates>
SolarCoordinatesOfDate coordinates_of_date(double jd, SolarCoordinatesOfDate& rate) {
  const TimeArguments time = time_arguments(jd);
  const double sun_longitude = horner(kSunMeanLongitude, time.t);
  double g = horner(kSunMeanAnomaly, time.t);
  double sun_longitude_rate = 0.0;
  double g_rate = 0.0;
  if constexpr (Rates) {
    sun_longitude_rate = horner_derivative(kSunMeanLongitude, time.t) * kCenturiesPerDay;
    g_rate = horner_derivative(kSunMeanAnomaly, time.t) * kCenturiesPerDay;
  }

  MoonArguments moon_rate;
  const MoonArguments moon =
      moon_arguments<Rates>(time.t_1800, sun_longitude, sun_longitude_rate, moon_rate);
  Perturbations s_rate;
  Perturbations s = lunar_perturbations<Rates>(moon, g, moon_rate, g_rate, s_rate);
  std::array<double, kPlanetCount> planets_rate{};
  const std::array<double, kPlanetCount> planets =
      planet_mean_anomalies<Rates>(time.years, planets_rate);
  double lp_rate = 0.0;
  const double lp = long_period_terms<Rates>(time.t, lp_rate);
  g = g + lp / kMasPerRadian;
  if constexpr (Rates) g_rate = g_rate + lp_rate / kMasPerRadian;

  EllipticTerms elliptic_rate;
  const EllipticTerms elliptic = elliptic_terms<Rates>(time.t, g, g_rate, elliptic_rate);
  const double elliptic_radius = checked::checked_pow(10.0, elliptic.log_radius * kLogRadiusUnit,
                                                      ends::place::kEllipticRadius);
  add_planetary_perturbations<PlanetaryRates>(planets, g, planets_rate, g_rate, s, s_rate);

  SolarCoordinatesOfDate out;
  out.radius =
      checked::checked_pow(10.0, s.log_radius * kLogRadiusUnit, ends::place::kRadiusVector) *
      elliptic_radius;
  out.longitude = sun_longitude + ((s.longitude + lp) + elliptic.centre) / kMasPerRadian;
  out.latitude = s.latitude / kMasPerRadian;
  out.obliquity = mean_obliquity(time.t);
  if constexpr (Rates) {
    // R = 10^(1e-9 (log R of the perturbations + log R of the ellipse)).
    constexpr double kLn10 = 2.302585092994046;
    rate.radius =
        out.radius * kLn10 * kLogRadiusUnit * (s_rate.log_radius + elliptic_rate.log_radius);
    rate.longitude =
        sun_longitude_rate + ((s_rate.longitude + lp_rate) + elliptic_rate.centre) / kMasPerRadian;
    rate.latitude = s_rate.latitude / kMasPerRadian;
    rate.obliquity = mean_obliquity_rate(time.t);
  }
  return out;
}

// The rectangular vector of date of the coordinates; with Rates, `velocity`
// gets its rate per day from theirs.
template <bool Rates>
Vector3 of_date(const SolarCoordinatesOfDate& sun, const SolarCoordinatesOfDate& rate,
                Vector3& velocity) {
  constexpr ends::Place at = ends::place::kSolarRectangular;
  const double cos_b = checked::checked_cos(sun.latitude, at);
  const double sin_b = checked::checked_sin(sun.latitude, at);
  const double cos_l = checked::checked_cos(sun.longitude, at);
  const double sin_l = checked::checked_sin(sun.longitude, at);
  const double cos_e = checked::checked_cos(sun.obliquity, at);
  const double sin_e = checked::checked_sin(sun.obliquity, at);
  const Vector3 position{
      (sun.radius * cos_b) * cos_l,
      sun.radius * ((cos_b * sin_l) * cos_e - sin_b * sin_e),
      sun.radius * ((cos_b * sin_l) * sin_e + sin_b * cos_e),
  };
  if constexpr (Rates) {
    // The ecliptic vector R (cos b cos l, cos b sin l, sin b) and its rate,
    // then turned by the obliquity, whose own rate turns the vector too.
    const Vector3 ecliptic{sun.radius * cos_b * cos_l, sun.radius * cos_b * sin_l,
                           sun.radius * sin_b};
    const Vector3 ecliptic_rate{
        rate.radius * cos_b * cos_l -
            sun.radius * (sin_b * cos_l * rate.latitude + cos_b * sin_l * rate.longitude),
        rate.radius * cos_b * sin_l +
            sun.radius * (cos_b * cos_l * rate.longitude - sin_b * sin_l * rate.latitude),
        rate.radius * sin_b + sun.radius * cos_b * rate.latitude};
    velocity = Vector3{ecliptic_rate.x,
                       (ecliptic_rate.y * cos_e - ecliptic_rate.z * sin_e) -
                           rate.obliquity * (ecliptic.y * sin_e + ecliptic.z * cos_e),
                       (ecliptic_rate.y * sin_e + ecliptic_rate.z * cos_e) +
                           rate.obliquity * (ecliptic.y * cos_e - ecliptic.z * sin_e)};
  }
  return position;
}

// The days after the date over which the precession's own rate is taken:
// it changes over centuries, so the difference is exact to far below the
// rounding of the vectors.
constexpr double kPrecessionRateDays = 1.0;

}  // namespace

SolarCoordinatesOfDate solar_coordinates_of_date(double jd) {
  SolarCoordinatesOfDate unused;
  return coordinates_of_date<false>(jd, unused);
}

Vector3 solar_position(double jd) {
  const SolarCoordinatesOfDate unused;
  Vector3 no_velocity;
  return precess_to_1950(jd, of_date<false>(solar_coordinates_of_date(jd), unused, no_velocity));
}

SolarMotion solar_motion(double jd, SolarVelocity velocity) {
  SolarCoordinatesOfDate rate;
  const bool full = velocity == SolarVelocity::full;
  const SolarCoordinatesOfDate sun =
      full ? coordinates_of_date<true>(jd, rate) : coordinates_of_date<true, false>(jd, rate);
  Vector3 velocity_of_date;
  const Vector3 position_of_date = of_date<true>(sun, rate, velocity_of_date);
  const PrecessionTo1950 rotation = precession_to_1950(jd);
  const Vector3 position = precess_to_1950(rotation, position_of_date);
  const Vector3 turned = precess_to_1950(rotation, velocity_of_date);
  if (!full) return SolarMotion{position, turned};
  // The velocity in the axes of 1950.0: that of date turned, and the turning
  // of the axes of date themselves (the precession, 50" a year).
  const Vector3 later = precess_to_1950(jd + kPrecessionRateDays, position_of_date);
  return SolarMotion{position, Vector3{turned.x + (later.x - position.x) / kPrecessionRateDays,
                                       turned.y + (later.y - position.y) / kPrecessionRateDays,
                                       turned.z + (later.z - position.z) / kPrecessionRateDays}};
}

}  // namespace mpeph::astro
