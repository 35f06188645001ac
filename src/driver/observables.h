// The observables of one table date.
#pragma once

#include <cstdint>

#include "astro/geocentric.h"
#include "elements/element_record.h"

namespace mpeph::driver {

// The values of one table row, prepared for printing.
struct EphemerisRow {
  std::int32_t year = 0;
  std::int32_t month = 0;
  double day = 0.0;           // after a move into the next month: between 0.995 and 1
  double ra_hours = 0.0;      // whole hours, 0..23
  double ra_minutes = 0.0;    // minutes of time, with the precision addition
  double dec_degrees = 0.0;   // whole degrees with the declination's sign (minus zero kept)
  double dec_minutes = 0.0;   // minutes of arc with the declination's sign
  double delta = 0.0;         // AU
  double r = 0.0;             // AU
  double elongation = 0.0;    // degrees
  double phase_angle = 0.0;   // degrees
  double magnitude = 0.0;     // V
  std::int32_t ra_precision = 0;  // 0: minutes to 0.01; 1: to 0.1; 2: whole minutes
};

struct SexagesimalParts {
  double whole = 0.0;      // x truncated toward zero through a 32-bit integer (plain zero for -1 < x < 0)
  double remainder = 0.0;  // (x - whole) * 60, with the sign of x
};

SexagesimalParts sexagesimal_split(double x);

// The row of table date jd for the object (orbit: its T, P, Q, q, e; the
// elements for H and G).  Arithmetic failures throw fields::RunEnd.
EphemerisRow compute_observables(double jd, const elements::OrbitElements& elements,
                                 const astro::OrbitGeometry& orbit);

}  // namespace mpeph::driver
