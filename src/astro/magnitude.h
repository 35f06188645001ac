// The phase term of the visual magnitude.
//
// Computes: -2.5 log10((1 - G) Phi1 + G Phi2), Phi_i = exp(-A_i tan(beta/2)^B_i),
// the phase part of V = H + 5 log10(r Delta) + phase term in the IAU (H, G)
// system of Bowell et al. (1989, "Application of photometric models to
// asteroids", in Asteroids II, University of Arizona Press, pp. 524-556),
// with A1 = 3.33, B1 = 0.63, A2 = 1.87, B2 = 1.22.  Units: magnitudes; the
// phase angle beta in degrees.
#pragma once

namespace mpeph::astro {

// Phase term of the IAU (H, G) magnitude system, in magnitudes.
//   slope: G; phase_angle: degrees (0..180)
// An S <= 0 near phase 180 degrees ends the run with the report 2105.
double phase_term(double slope, double phase_angle);

}  // namespace mpeph::astro
