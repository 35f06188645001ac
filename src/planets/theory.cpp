/*
 * Wraps the ERFA and libnova routines so that they all yield positions in AU in J2000.0 equatorial
 * axes. A Theory assigns a Series to each body, and heliocentric_position dispatches on that
 * series. The libnova results arrive as ecliptic angles and pass through a shared rotation, while
 * the ERFA vectors are used as they come.
 */
#include "planets/theory.h"

#include <erfa.h>
#include <libnova/libnova.h>

#include <cmath>

#include "astro/constants.h"

namespace mpeph::planets {
namespace {

using astro::Vector3;

Vector3 vector_of(const double v[3]) { return Vector3{v[0], v[1], v[2]}; }

// The rotation from the ecliptic and equinox of J2000.0 to the ICRS axes
// (eraEcm06 at J2000.0 gives the inverse).
struct EclipticToEquator {
  double m[3][3];
  EclipticToEquator() { eraEcm06(astro::kJdJ2000, 0.0, m); }
  // The transposed matrix times v.
  Vector3 apply(const Vector3& v) const {
    // The first index varies along each sum, which applies the transpose, and for a rotation that
    // is the inverse. The ecliptic pole (0, 0, 1) thus yields the third row of m, about (0, -0.40,
    // 0.92).
    return Vector3{(m[0][0] * v.x + m[1][0] * v.y) + m[2][0] * v.z,
                   (m[0][1] * v.x + m[1][1] * v.y) + m[2][1] * v.z,
                   (m[0][2] * v.x + m[1][2] * v.y) + m[2][2] * v.z};
  }
};

const EclipticToEquator& ecliptic_to_equator() {
  // Built on the first call and reused, so the matrix is computed once; C++ makes this
  // initialization safe between threads.
  static const EclipticToEquator rotation;
  return rotation;
}

using NovaSeries = void (*)(double, ln_helio_posn*);

NovaSeries nova_series(Body body) {
  switch (body) {
    case Body::mercury:
      return ln_get_mercury_helio_coords;
    case Body::venus:
      return ln_get_venus_helio_coords;
    case Body::earth:
      return ln_get_earth_helio_coords;
    case Body::mars:
      return ln_get_mars_helio_coords;
    case Body::jupiter:
      return ln_get_jupiter_helio_coords;
    case Body::saturn:
      return ln_get_saturn_helio_coords;
    case Body::uranus:
      return ln_get_uranus_helio_coords;
    case Body::neptune:
      return ln_get_neptune_helio_coords;
    case Body::pluto:
    case Body::moon:
      break;
  }
  // Pluto and the Moon both end here, so the Moon must not be given the vsop87 series;
  // with_fixed_bodies keeps it on moon98.
  return ln_get_pluto_helio_coords;
}

// libnova's spherical heliocentric place (degrees, AU) in the ecliptic of
// J2000.0, turned to the equator.
Vector3 nova_position(Body body, double jd) {
  ln_helio_posn h{};
  nova_series(body)(jd, &h);
  const double l = h.L * (astro::kPi / 180.0);
  const double b = h.B * (astro::kPi / 180.0);
  // With L = 90, B = 0 and R = 1 this is (0, 1, 0), which the rotation turns to about (0, 0.92,
  // 0.40).
  const Vector3 ecliptic{h.R * std::cos(b) * std::cos(l), h.R * std::cos(b) * std::sin(l),
                         h.R * std::sin(b)};
  return ecliptic_to_equator().apply(ecliptic);
}

// eraPlan94's body numbers: 1 Mercury ... 8 Neptune (3 the Earth-Moon
// barycentre).
int plan94_number(Body body) {
  switch (body) {
    case Body::mercury:
      return 1;
    case Body::venus:
      return 2;
    case Body::earth:
    case Body::moon:
      return 3;
    case Body::mars:
      return 4;
    case Body::jupiter:
      return 5;
    case Body::saturn:
      return 6;
    case Body::uranus:
      return 7;
    case Body::neptune:
    case Body::pluto:
      break;
  }
  // Pluto would get Neptune's place, since eraPlan94 has no number for it; the theories built
  // below give it pluto_meeus instead.
  return 8;
}

Vector3 plan94_position(Body body, double jd) {
  double pv[2][3];
  eraPlan94(jd, 0.0, plan94_number(body), pv);
  return vector_of(pv[0]);
}

Theory with_fixed_bodies(Series planets) {
  Theory t;
  // The fill must come first, because it overwrites every slot, including the three set next.
  t.series.fill(planets);
  t.series[index_of(Body::earth)] = Series::epv00;
  t.series[index_of(Body::moon)] = Series::moon98;
  t.series[index_of(Body::pluto)] = Series::pluto_meeus;
  return t;
}

}  // namespace

Theory default_theory() {
  Theory t = with_fixed_bodies(Series::vsop87);
  for (const Body inner : {Body::mercury, Body::venus, Body::mars}) {
    t.series[index_of(inner)] = Series::plan94;
  }
  return t;
}

Theory vsop87_theory() { return with_fixed_bodies(Series::vsop87); }
Theory plan94_theory() { return with_fixed_bodies(Series::plan94); }

StateVector earth_state(double jd_tt) {
  double pvh[2][3];
  // eraEpv00 also writes the barycentric state, so it needs this array even though only the
  // heliocentric one is returned.
  double pvb[2][3];
  eraEpv00(jd_tt, 0.0, pvh, pvb);
  return StateVector{vector_of(pvh[0]), vector_of(pvh[1])};
}

Vector3 geocentric_moon(double jd_tt) {
  double pv[2][3];
  eraMoon98(jd_tt, 0.0, pv);
  return vector_of(pv[0]);
}

// The body matters only for vsop87 and plan94. The other series each stand for one fixed body, so
// asking for Mars by epv00 returns the Earth.
Vector3 heliocentric_position(Body body, Series series, double jd_tt) {
  switch (series) {
    case Series::epv00:
      return earth_state(jd_tt).position;
    case Series::moon98: {
      const Vector3 e = earth_state(jd_tt).position;
      const Vector3 m = geocentric_moon(jd_tt);
      // The full geocentric vector is added because e is the Earth's centre; the Moon's share
      // applies only when starting from the barycentre.
      return Vector3{e.x + m.x, e.y + m.y, e.z + m.z};
    }
    case Series::vsop87:
      return nova_position(body, jd_tt);
    case Series::plan94:
      return plan94_position(body, jd_tt);
    case Series::pluto_meeus:
      break;
  }
  return nova_position(Body::pluto, jd_tt);
}

std::string_view body_name(Body b) {
  // The order must follow the Body enumerators, which index it. The views refer to string
  // literals, so they outlive this local array.
  constexpr std::array<std::string_view, kBodyCount> names = {
      "Mercury", "Venus",  "Earth",  "Moon",    "Mars",
      "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  return names[index_of(b)];
}

}  // namespace mpeph::planets
