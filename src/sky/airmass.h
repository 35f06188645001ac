// The air mass: the length of the path through the atmosphere toward a body,
// in units of the path toward the zenith.
//
// Follows Kasten & Young (1989, Applied Optics 28, 4735), a fit to the
// air mass of the ISO standard atmosphere good to the horizon (about 38 at
// an altitude of 0):
//     X = 1 / (sin h + 0.50572 (h + 6.07995 deg)^-1.6364),  h in degrees,
// with h the observed (refracted) altitude.  Below the horizon the air mass
// is not defined: nothing.
#pragma once

#include <optional>

namespace mpeph::sky {

inline constexpr double kKastenYoungScale = 0.50572;
inline constexpr double kKastenYoungOffsetDeg = 6.07995;
inline constexpr double kKastenYoungPower = -1.6364;

std::optional<double> airmass_kasten_young(double altitude_deg);

}  // namespace mpeph::sky
