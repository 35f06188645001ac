#pragma once

namespace mpeph::astro {

// Phase term of the IAU (H, G) magnitude system, in magnitudes.
//   slope: G; phase_angle: degrees (0..180)
// An S <= 0 near phase 180 degrees ends the run with the report 2105.
double phase_term(double slope, double phase_angle);

}  // namespace mpeph::astro
