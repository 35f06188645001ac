// Two-body motion as a state vector, and the osculating conic of a state.
//
// Computes: the position and velocity at any instant on a conic (ellipse,
// parabola or hyperbola) given by its perihelion distance q, eccentricity e,
// perihelion passage T and the unit vectors P (to perihelion) and Q (90
// degrees further on in the direction of motion), by the universal variable
// and the Stumpff functions (J. M. A. Danby, Fundamentals of Celestial
// Mechanics, 2nd ed. 1988, chapter 6.9), solved to the last bit by Newton's
// method kept inside a bracket; and back, the conic of a state.  The
// elliptic motion is first reduced to within half a period of perihelion.
// Units: AU, days; gm in AU^3/day^2 (the Gaussian constant squared for the
// Sun); the axes are those of P and Q.
#pragma once

#include "astro/vector3.h"

namespace mpeph::perturbed {

using astro::Vector3;

struct State {
  Vector3 position;  // AU
  Vector3 velocity;  // AU/day
};

struct Conic {
  double q = 0.0;              // perihelion distance, AU
  double e = 0.0;              // eccentricity
  double perihelion_jd = 0.0;  // T
  Vector3 p;                   // unit vector to perihelion
  Vector3 q_vec;               // unit vector 90 degrees on, in the sense of motion
};

// The state at jd on the conic about a centre of gravitational parameter gm.
State conic_state(const Conic& conic, double jd, double gm);

// The osculating conic of a state at jd; its P and Q in the state's axes.
// Nothing sensible for a state without angular momentum (a straight fall).
Conic osculating_conic(const State& state, double jd, double gm);

// Vector helpers of the layer.
inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return Vector3{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(double f, const Vector3& a) { return Vector3{f * a.x, f * a.y, f * a.z}; }
inline double dot(const Vector3& a, const Vector3& b) {
  return (a.x * b.x + a.y * b.y) + a.z * b.z;
}
inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(const Vector3& a);

}  // namespace mpeph::perturbed
