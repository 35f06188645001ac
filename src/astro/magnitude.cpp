#include "astro/magnitude.h"

#include <array>

#include "astro/constants.h"
#include "ends/places.h"
#include "checked/checked_math.h"

namespace mpeph::astro {
namespace {

constexpr double kMagnitudeFactor = 2.5;

// The two phase functions exp(-(A tan(beta/2)^B)).
struct PhaseFunction {
  double a = 0.0;
  double b = 0.0;
};
constexpr std::array<PhaseFunction, 2> kPhaseFunctions = {{{3.33, 0.63}, {1.87, 1.22}}};

double phase_function(const PhaseFunction& function, double half_angle_tangent) {
  const double power =
      checked::checked_pow(half_angle_tangent, function.b, ends::place::kPhasePower);
  return checked::checked_exp(-(function.a * power), ends::place::kPhaseExponential);
}

}  // namespace

double phase_term(double slope, double phase_angle) {
  const double beta = kDegree * phase_angle;
  const double t = checked::checked_tan(beta / 2.0, ends::place::kPhaseTangent);
  const double phi1 = phase_function(kPhaseFunctions[0], t);
  const double phi2 = phase_function(kPhaseFunctions[1], t);
  const double s = (1.0 - slope) * phi1 + phi2 * slope;
  return -(checked::checked_log10(s, ends::place::kPhaseLogarithm) * kMagnitudeFactor);
}

}  // namespace mpeph::astro
