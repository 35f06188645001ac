/*
 * Turns an element set into the constants the light-time iteration reuses: the calendar date
 * becomes a Julian Date, the angles become vectors, and q and e pass through.
 */
#include "astro/orbit.h"

#include "time/calendar.h"

namespace mpeph::astro {

OrbitGeometry orbit_geometry(const PerihelionOrbit& orbit) {
  OrbitGeometry geometry;
  geometry.perihelion_jd =
      time::calendar_to_jd(orbit.perihelion.year, orbit.perihelion.month, orbit.perihelion.day);
  geometry.orientation =
      orbit_orientation_vectors(orbit.arg_perihelion, orbit.node, orbit.inclination);
  geometry.q = orbit.q;
  geometry.e = orbit.e;
  return geometry;
}

}  // namespace mpeph::astro
