#include "astro/magnitude.h"

#include <array>

#include "astro/constants.h"
#include "checked/checked_math.h"
#include "ends/places.h"

namespace mpeph::astro {
namespace {

// The two phase functions Phi_i = exp(-(A_i tan(beta/2)^B_i)) of the IAU
// (H, G) system, with A1 = 3.33, B1 = 0.63, A2 = 1.87, B2 = 1.22 (Bowell et
// al. 1989, in Asteroids II, University of Arizona Press, pp. 524-556).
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

// m1 = 5 log10(delta) + (2.5 n) log10(r), then + M1: the comet law.
double comet_magnitude(double delta, double r, double abs_magnitude, double slope) {
  double v = 5.0 * checked::checked_log10(delta, ends::place::kLogDelta) +
             (2.5 * slope) * checked::checked_log10(r, ends::place::kLogR);
  v = v + abs_magnitude;
  return v;
}

}  // namespace

double phase_term(double slope, double phase_angle) {
  const double beta = kDegree * phase_angle;
  const double t = checked::checked_tan(beta / 2.0, ends::place::kPhaseTangent);
  const double phi1 = phase_function(kPhaseFunctions[0], t);
  const double phi2 = phase_function(kPhaseFunctions[1], t);
  const double s = (1.0 - slope) * phi1 + phi2 * slope;
  return -(checked::checked_log10(s, ends::place::kPhaseLogarithm) * 2.5);
}

double visual_magnitude(double delta, double r, double abs_magnitude, double slope,
                        double phase_angle) {
  if (slope >= kCometLawSlope) return comet_magnitude(delta, r, abs_magnitude, slope);
  const double term = phase_term(slope, phase_angle);
  double v = 5.0 * checked::checked_log10(delta, ends::place::kLogDelta) +
             5.0 * checked::checked_log10(r, ends::place::kLogR);
  v = v + abs_magnitude;
  v = v + term;
  return v;
}

}  // namespace mpeph::astro
