// The visual magnitude and its phase term.
//
// Computes V = 5 log10(Delta) + 5 log10(r) + H + phase term, added in that
// order, with the phase term -2.5 log10((1 - G) Phi1 + G Phi2), Phi_i = exp(-A_i tan(beta/2)^B_i),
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

// The visual magnitude V of an object of absolute magnitude H (abs_magnitude)
// and slope G at distances delta (from the Earth) and r (from the Sun), AU,
// seen at phase_angle degrees.  A distance of zero or less ends the run with
// the logarithm's report; the phase term's failures are phase_term's.
double visual_magnitude(double delta, double r, double abs_magnitude, double slope,
                        double phase_angle);

}  // namespace mpeph::astro
