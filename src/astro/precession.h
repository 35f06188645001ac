#pragma once

#include "astro/vector3.h"

namespace mpeph::astro {

// Rotates v from the mean equator and equinox of jd to those of 1950.0 with
// Newcomb's angles, always formed for the forward interval.
Vector3 precess_to_1950(double jd, const Vector3& v);

}  // namespace mpeph::astro
