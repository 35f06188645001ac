// Rectangular coordinates: in the astronomy AU, in the axes each function
// names (equatorial 1950.0 unless said otherwise).
#pragma once

namespace mpeph::astro {

struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

}  // namespace mpeph::astro
