#include "els/read_back.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "astro/geocentric.h"
#include "astro/two_body.h"
#include "checked/checked_math.h"
#include "elements/element_record.h"
#include "els/constants.h"
#include "ends/run_end.h"

namespace mpeph::els {
namespace {

double length(const astro::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

std::string what_mpeph_does(const ends::RunEnd& end) {
  switch (end.kind) {
    case ends::EndKind::error_report:
      return "mpeph would end with the error report " + std::to_string(end.code);
    case ends::EndKind::orbit_failure:
      return "mpeph would end with \"Orbit solution failed to converge\"";
    case ends::EndKind::input_wrong:
      return "mpeph would reject the line (\"Input wrong\")";
    case ends::EndKind::stop:
    case ends::EndKind::interrupted:  // a read-back is never interrupted
      break;
  }
  return "mpeph would stop";
}

}  // namespace

ReadBack read_back(std::string_view line, const SourceMotion& source, double t0) {
  ReadBack r;
  try {
    const elements::ElementResult read = elements::read_element_record(line);
    if (read.outcome != elements::RecordOutcome::accepted) {
      r.failure = "mpeph would reject the line (\"Input wrong\")";
      return r;
    }
    const elements::OrbitElements& el = read.elements;
    const astro::OrbitGeometry g = astro::orbit_geometry(el.orbit);
    checked::check_float_flags();
    for (const double t : {t0 - kReadBackSpanDays, t0, t0 + kReadBackSpanDays}) {
      checked::clear_float_flags();
      const astro::Vector3 moved = astro::two_body_position(
          g.q, g.e, t - g.perihelion_jd, g.orientation.p, g.orientation.q, astro::kGaussK);
      checked::check_float_flags();
      const astro::Vector3 exact = exact_position_1950(source, t);
      const astro::Vector3 d{moved.x - exact.x, moved.y - exact.y, moved.z - exact.z};
      const double arcseconds =
          length(d) / length(exact) / kRadiansPerDegree * astro::kArcsecondsPerDegree;
      // A position that is not a number fails the criterion.
      r.worst_arcseconds =
          std::isnan(arcseconds) ? INFINITY : std::max(r.worst_arcseconds, arcseconds);
    }
    r.read = true;
  } catch (const ends::RunEnd& end) {
    r.failure = what_mpeph_does(end);
  }
  checked::clear_float_flags();
  return r;
}

}  // namespace mpeph::els
