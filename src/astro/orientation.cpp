/*
 * Builds the orbit's two unit vectors in closed form. Each angle is reduced once to a sine and
 * cosine, the ecliptic components are formed from shared products, and a turn about the x axis by
 * the obliquity makes them equatorial.
 */
#include "astro/orientation.h"

#include "astro/constants.h"
#include "checked/checked_math.h"
#include "ends/places.h"

namespace mpeph::astro {
namespace {

struct SineCosine {
  double sin = 0.0;
  double cos = 0.0;
};

SineCosine sine_cosine(double radians) {
  constexpr ends::Place at = ends::place::kOrientationAngles;
  return {checked::checked_sin(radians, at), checked::checked_cos(radians, at)};
}

}  // namespace

OrbitOrientation orbit_orientation_vectors(double arg_perihelion, double node, double inclination) {
  const SineCosine eps = sine_cosine(kDegree * kObliquity1950Degrees);
  const SineCosine w = sine_cosine(arg_perihelion * kDegree);
  const SineCosine n = sine_cosine(node * kDegree);
  const SineCosine i = sine_cosine(inclination * kDegree);

  const double a = w.sin * n.sin;
  const double b = w.sin * n.cos;
  const double c = i.sin * w.sin;
  const double e = w.cos * n.sin;
  const double f = w.cos * n.cos;
  const double h = w.cos * i.sin;
  // The ecliptic y components of Q and P; h and c are their z components. With all three angles
  // zero, u = 1 and v = 0.
  const double u = i.cos * f - a;
  const double v = i.cos * b + e;

  OrbitOrientation out;
  out.p = Vector3{f - i.cos * a, eps.cos * v - eps.sin * c, eps.cos * c + eps.sin * v};
  out.q = Vector3{-(e * i.cos) - b, eps.cos * u - eps.sin * h, eps.cos * h + eps.sin * u};
  return out;
}

}  // namespace mpeph::astro
