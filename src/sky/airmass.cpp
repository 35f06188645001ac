/*
 * Evaluates the Kasten-Young fit for altitudes of 0 to 90 degrees; the negated comparison also
 * turns a NaN altitude into nothing.
 */
#include "sky/airmass.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace mpeph::sky {

std::optional<double> airmass_kasten_young(double altitude_deg) {
  if (!(altitude_deg >= 0.0) || altitude_deg > 90.0) return std::nullopt;
  const double h = altitude_deg;
  return 1.0 / (std::sin(h * ERFA_DD2R) +
                kKastenYoungScale * std::pow(h + kKastenYoungOffsetDeg, kKastenYoungPower));
}

}  // namespace mpeph::sky
