#include "astro/aspect.h"

#include <cmath>

#include "astro/constants.h"
#include "checked/checked_math.h"
#include "ends/places.h"

namespace mpeph::astro {
namespace {

// The angle opposite side `far` in the triangle with sides `near_a`,
// `near_b` and `far`, by the cosine rule, in degrees.
double angle_by_cosine_rule(double near_a, double near_b, double far, ends::Place root,
                            ends::Place angle) {
  const double c = ((near_a * near_a + near_b * near_b) - far * far) / ((2.0 * near_a) * near_b);
  const double s = checked::checked_sqrt(std::fabs(1.0 - c * c), root);
  return checked::checked_atan2(s, c, angle) / kDegree;
}

}  // namespace

Aspect aspect_of(const Vector3& sun, double delta, double r) {
  const double sun_distance = checked::checked_sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z,
                                                    ends::place::kSunDistance);
  Aspect a;
  a.elongation = angle_by_cosine_rule(sun_distance, delta, r, ends::place::kElongationRoot,
                                      ends::place::kElongationAngle);
  a.phase_angle = angle_by_cosine_rule(delta, r, sun_distance, ends::place::kPhaseRoot,
                                       ends::place::kPhaseAngle);
  return a;
}

}  // namespace mpeph::astro
