/*
 * Fills from a parsed catalogue orbit the same OrbitElements that the ELS.IN reader produces,
 * testing the eccentricity before any angle or perihelion term is computed. The raw line serves
 * only the error report.
 */
#include "elements/catalogue_elements.h"

#include "astro/orbit_rotation.h"
#include "catalogue/designation.h"
#include "elements/element_layouts.h"
#include "time/calendar.h"

namespace mpeph::elements {

CatalogueElements catalogue_elements(std::string_view line, const catalogue::SourceOrbit& source) {
  CatalogueElements result;
  // The negated "less than" also refuses a NaN, which "e >= 3" would let through.
  if (!(source.eccentricity < kEccentricityLimit)) {
    result.error = catalogue::source_field_error(
        line, source.format, catalogue::SourceField::eccentricity, kEccentricityRefusal);
    return result;
  }
  // The three angles turn together: a new reference plane moves the node, from which the
  // perihelion is measured.
  const astro::OrbitAngles angles = astro::rotate_orbit(
      astro::ecliptic_j2000_to_1950(), {source.arg_perihelion, source.node, source.inclination});
  const catalogue::PerihelionTerms terms = catalogue::perihelion_terms(source);
  OrbitElements e;
  e.name = catalogue::els_name(source.designation).name;
  e.abs_magnitude = source.abs_magnitude;
  e.slope = source.slope;
  e.orbit =
      astro::PerihelionOrbit{angles.arg_perihelion, angles.node,
                             angles.inclination,    terms.q,
                             source.eccentricity,   time::jd_to_calendar(terms.perihelion_jd)};
  e.epoch_jd = catalogue::orbit_epoch(source);
  // epoch_moved keeps its default, false.
  result.elements = e;
  return result;
}

}  // namespace mpeph::elements
