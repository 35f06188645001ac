/*
 * Judges a converted line by parsing it again and, at three dates, comparing its two-body position
 * with the exact one and computing a whole table row. The largest angular gap is kept, and the
 * verdict functions grade it afterwards. Failures inside mpeph's routines arrive as RunEnd
 * exceptions and become words in the result. The floating-point flags are shared state, so they
 * are cleared before a computation and checked after it.
 */
#include "els/read_back.h"

#include <cmath>
#include <cstdio>

#include "astro/aspect.h"
#include "astro/constants.h"
#include "astro/geocentric.h"
#include "astro/magnitude.h"
#include "astro/solar.h"
#include "astro/two_body.h"
#include "checked/checked_math.h"
#include "elements/element_record.h"
#include "els/constants.h"
#include "ends/run_end.h"
#include "time/calendar.h"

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

// A date as mpeph's dialogue takes it: "2025 11 21.00000".
std::string date_words(double jd) {
  const time::CalendarDate date = time::jd_to_calendar(jd);
  char text[48];
  std::snprintf(text, sizeof text, "%04d %02d %08.5f", static_cast<int>(date.year),
                static_cast<int>(date.month), date.day);
  return text;
}

// What mpeph computes for a table row of date t: the Sun, the place with
// light time, the elongation and phase angle, the magnitude.  A failure
// throws its RunEnd, as in a run.
void compute_row(double t, const astro::OrbitGeometry& g, const elements::OrbitElements& el,
                 SunPlaces* suns) {
  // Flags left by earlier work must not count against this row. The magnitude is discarded below,
  // since only a thrown failure matters here.
  checked::clear_float_flags();
  const astro::Vector3 sun = suns != nullptr ? suns->at(t) : astro::solar_position(t);
  const astro::GeocentricPlace place = astro::geocentric_place(t, g, sun);
  const astro::Aspect aspect = astro::aspect_of(sun, place.delta, place.r);
  astro::visual_magnitude(place.delta, place.r, el.abs_magnitude, el.slope, aspect.phase_angle);
  checked::check_float_flags();
}

}  // namespace

astro::Vector3 SunPlaces::at(double jd) {
  // The key is the exact double, so a place is found again only for an identical date; t0 - 365.25
  // from the same t0 is one.
  if (const auto found = kept_.find(jd); found != kept_.end()) return found->second;
  // A failure of the Sun's computation throws before anything is kept.
  const astro::Vector3 sun = astro::solar_position(jd);
  checked::check_float_flags();
  ++computed_;
  if (kept_.size() == kMaxKept) kept_.clear();
  kept_.emplace(jd, sun);
  return sun;
}

std::string read_back_figure_words(const ReadBack& back) {
  char text[120];
  if (!std::isfinite(back.worst_gap_au))
    return "an unknown distance (mpeph's place is not a number)";
  // For example, a gap of 0.0698 AU at 2 AU is 2 degrees, or 7200 arcseconds, and is therefore
  // shown as the gap and the distance.
  if (back.worst_arcseconds <= astro::kArcsecondsPerDegree) {
    std::snprintf(text, sizeof text, "%.3g\"", back.worst_arcseconds);
  } else {
    std::snprintf(text, sizeof text, "%.3g AU (at %.3g AU from the Sun)", back.worst_gap_au,
                  back.worst_distance_au);
  }
  return text;
}

double read_back_error_limit(bool named) {
  return named ? kNamedReadBackErrorArcseconds : kReadBackErrorArcseconds;
}

// Looks at the figure alone: a line that failed to read may still carry 0, so the caller has to
// test `read` first. The negated comparisons refuse a NaN, and the wider limit is tested first.
ReadBackVerdict read_back_verdict(const ReadBack& back, bool named) {
  if (!(back.worst_arcseconds <= read_back_error_limit(named))) return ReadBackVerdict::refused;
  if (!(back.worst_arcseconds <= kReadBackLimitArcseconds)) return ReadBackVerdict::warning;
  return ReadBackVerdict::pass;
}

ReadBack read_back(std::string_view line, const SourceMotion& source, double t0, SunPlaces* suns) {
  ReadBack r;
  // Zero means that no date has been reached, so a failure while reading the line is reported
  // without one.
  double instant = 0.0;  // the date being read back, once the line is read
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
      instant = t;
      checked::clear_float_flags();
      const astro::Vector3 moved = astro::two_body_position(
          g.q, g.e, t - g.perihelion_jd, g.orientation.p, g.orientation.q, astro::kGaussK);
      checked::check_float_flags();
      compute_row(t, g, el, suns);
      // Computed after the flag checks, so that flags raised by the exact motion are not taken for
      // a failure of mpeph's; the next clear removes them.
      const astro::Vector3 exact = exact_position_1950(source, t);
      const astro::Vector3 d{moved.x - exact.x, moved.y - exact.y, moved.z - exact.z};
      // Gap over distance is an angle in radians: 1e-6 AU at 2 AU gives 5e-7, about 0.103
      // arcseconds.
      const double arcseconds =
          length(d) / length(exact) / kRadiansPerDegree * astro::kArcsecondsPerDegree;
      // A position that is not a number fails the criterion.
      if (std::isnan(arcseconds) || arcseconds > r.worst_arcseconds) {
        // Infinity cannot be displaced by a finite figure from a later date, and it exceeds every
        // finite limit.
        r.worst_arcseconds = std::isnan(arcseconds) ? INFINITY : arcseconds;
        r.worst_gap_au = length(d);
        r.worst_distance_au = length(exact);
      }
    }
    // Set only once all three dates have passed; an exception at any of them leaves it false.
    r.read = true;
  } catch (const ends::RunEnd& end) {
    r.failure = what_mpeph_does(end);
    if (instant != 0.0) r.failure += " for the date " + date_words(instant);
  }
  checked::clear_float_flags();
  return r;
}

}  // namespace mpeph::els
