// The visual magnitude and its phase term.
//
// Computes V = 5 log10(Delta) + 5 log10(r) + H + phase term, added in that
// order, with the phase term -2.5 log10((1 - G) Phi1 + G Phi2), Phi_i = exp(-A_i tan(beta/2)^B_i),
// the phase part of V = H + 5 log10(r Delta) + phase term in the IAU (H, G)
// system of Bowell et al. (1989, "Application of photometric models to
// asteroids", in Asteroids II, University of Arizona Press, pp. 524-556),
// with A1 = 3.33, B1 = 0.63, A2 = 1.87, B2 = 1.22.  Units: magnitudes; the
// phase angle beta in degrees.
//
// A comet (a slope of 2.0 or more, which no minor planet's G reaches) follows
// the comet law instead, m1 = M1 + 5 log10 Delta + 2.5 n log10 r, with the
// total absolute magnitude M1 and the slope n as catalogues of cometary
// orbits publish them (n = 4 is the usual 10 log10 r; the IAU Circulars
// printed comet ephemerides with this law).  It has no phase term: the phase
// angle is still printed, but it does not dim a comet.  Formed as
// V = 5.0 log10(Delta) + (2.5 n) log10(r), the product 2.5 n first, then + M1.
#pragma once

namespace mpeph::astro {

// The least slope taken as a comet's n: a slope below it is G of the (H, G)
// law (0.0 for a blank field, 0.25 in the named layout).
inline constexpr double kCometLawSlope = 2.0;

// The slopes G for which the (H, G) law gives a magnitude at every phase
// angle where its phase functions are not both lost to underflow (beyond
// about 179 degrees).  S = Phi1 + G (Phi2 - Phi1) must stay positive:
//  - Phi2 / Phi1 rises from 1 to its largest value, 4.36005577 at a phase
//    angle of 81.88 degrees, so G must exceed -1 / (4.36005577 - 1) =
//    -0.2976141 (taken at -0.29761, just inside);
//  - beyond 138 degrees Phi2 / Phi1 falls toward 0, so G must not exceed 1
//    (G = 1.0001 fails from 164 degrees on, G = 1.5 from 147).
inline constexpr double kLeastPhaseLawSlope = -0.29761;
inline constexpr double kGreatestPhaseLawSlope = 1.0;

// Whether the (H, G) law takes the slope G (see above).
inline bool phase_law_takes(double slope) {
  return slope >= kLeastPhaseLawSlope && slope <= kGreatestPhaseLawSlope;
}

// Phase term of the IAU (H, G) magnitude system, in magnitudes.
//   slope: G; phase_angle: degrees (0..180)
// An S <= 0 near phase 180 degrees ends the run with the report 2105.
double phase_term(double slope, double phase_angle);

// The visual magnitude V of an object of absolute magnitude H (abs_magnitude)
// and slope G at distances delta (from the Earth) and r (from the Sun), AU,
// seen at phase_angle degrees; for a slope of kCometLawSlope or more, the
// comet law with M1 = abs_magnitude and n = slope.  A distance of zero or
// less ends the run with the logarithm's report; the phase term's failures
// are phase_term's (the comet law forms none).
double visual_magnitude(double delta, double r, double abs_magnitude, double slope,
                        double phase_angle);

}  // namespace mpeph::astro
