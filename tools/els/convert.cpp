/*
 * Turns one line of orbital elements from a catalogue into an ELS.IN line and checks the result by
 * reading it back. The source line is parsed, moved to a new osculating epoch if one is asked for
 * and planets are supplied, converted to the 1950 ecliptic, written, then compared with the orbit
 * it was written from. What the chosen layout cannot hold becomes a warning, and the warnings
 * travel with the line. A failed step, or a read-back too far from the source, gives a field error
 * in place of a line. A separate parser checks the epoch argument.
 */
#include "els/convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "elements/element_layouts.h"
#include "elements/packed_name.h"
#include "els/constants.h"
#include "els/osculating.h"
#include "els/read_back.h"

namespace mpeph::els {
namespace {

// Strips blanks at both ends; a string of blanks alone comes back empty, since the erase then
// starts at 0.
std::string trimmed(std::string s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// The label depends on the layout: a name that may be shortened, or a packed field that may not
// show the designation faithfully. Either loss only adds a warning.
void set_identity(const catalogue::Designation& d, bool named, ElsOrbit& o,
                  std::vector<std::string>& warnings) {
  o.named = named;
  if (named) {
    const catalogue::ElsName name = catalogue::els_name(d);
    o.label = name.name;
    if (name.shortened) warnings.push_back("name shortened to \"" + name.name + "\"");
    return;
  }
  const catalogue::HeadingLabel label = catalogue::heading_label(d);
  o.label = label.field;
  if (!label.faithful) {
    warnings.push_back("the table heading shows " + catalogue::readable_designation(d) + " as \"" +
                       trimmed(elements::decode_packed_field(label.field)) + "\"");
  }
}

}  // namespace

// The angles stay in the source's J2000 ecliptic, unlike those of the converted orbit: this is the
// reference the read-back is measured against.
SourceMotion source_motion(const SourceOrbit& s) {
  SourceMotion m;
  m.angles = {s.arg_perihelion, s.node, s.inclination};
  m.eccentricity = s.eccentricity;
  const catalogue::PerihelionTerms terms = catalogue::perihelion_terms(s);
  m.perihelion_distance = terms.q;
  m.perihelion_jd = terms.perihelion_jd;
  return m;
}

double source_epoch(const SourceOrbit& s) { return catalogue::orbit_epoch(s); }

namespace {

// The magnitude law: a minor planet's H and G, a comet's M1 and slope n in
// the same fields (mpeph takes a slope of 2.0 or more as a comet's).  The
// named layout holds no slope, and mpeph gives such a line G = 0.25.
void set_magnitude(const SourceOrbit& s, bool named, ElsOrbit& o,
                   std::vector<std::string>& warnings) {
  o.abs_magnitude = s.abs_magnitude;
  o.slope = s.slope;
  const std::string slope_field = catalogue::field_name(s.format, SourceField::slope);
  if (s.format == SourceOrbit::Format::minor_planet && !s.slope_given) {
    warnings.push_back(slope_field + " blank: 0.15 taken");
  }
  if (!named) return;
  if (s.format == SourceOrbit::Format::comet) {
    warnings.push_back("the comet law's slope " + number_text(s.slope) + " (" + slope_field +
                       ") becomes 0.25, a G of the minor planets' (H, G) law: the named layout "
                       "holds no slope (the packed layout keeps the comet law)");
  } else if (o.slope != elements::kDefaultSlope) {
    warnings.push_back(slope_field + " " + number_text(o.slope) +
                       " becomes 0.25: the named layout holds no G");
  }
}

// The orbit's size and timing.  A comet keeps its q and T, and an ellipse
// also gets a and its mean anomaly at t0 for a layout that cannot hold q; a
// minor planet has a and M, and q and T too for an ellipse whose a the line
// cannot hold.
void set_size_and_timing(const SourceOrbit& s, ElsOrbit& o) {
  // Needs o.t0 already set, because a comet's mean anomaly is counted from it.
  o.comet = s.format == SourceOrbit::Format::comet;
  if (!o.comet) {
    o.semimajor_axis = s.semimajor_axis;
    o.mean_anomaly = s.mean_anomaly;
    if (s.semimajor_axis >= elements::kDistanceLimit) {
      const SourceMotion m = source_motion(s);
      o.perihelion_distance = m.perihelion_distance;
      o.perihelion_jd = m.perihelion_jd;
    }
    return;
  }
  o.perihelion_distance = s.perihelion_distance;
  o.perihelion_jd = s.perihelion_jd;
  // Nearer the parabola 1 - e tends to zero, so a and the mean anomaly are left unset. Below the
  // limit, q = 1.0 and e = 0.5 give a = 1.0 / 0.5 = 2.0.
  if (s.eccentricity < elements::kOpenOrbitEccentricity) {
    o.semimajor_axis = s.perihelion_distance / (1.0 - s.eccentricity);
    // Negative when t0 falls before perihelion, and not reduced to one turn here.
    o.mean_anomaly = catalogue::kepler_mean_motion(o.semimajor_axis) * (o.t0 - s.perihelion_jd);
  }
}

}  // namespace

ConvertedOrbit convert_orbit(const SourceOrbit& s, const ConvertOptions& options) {
  ConvertedOrbit c;
  ElsOrbit& o = c.orbit;
  set_identity(s.designation, options.named, o, c.warnings);
  // An epoch outside 1900-1999 is left out of the line without a warning; t0 is taken from the
  // source orbit either way.
  if (options.epoch && options.epoch->year >= kFirstEpochYear &&
      options.epoch->year <= kLastEpochYear) {
    o.epoch = options.epoch;
  }
  // Only the three angles change with the ecliptic; size, shape and timing carry over as they are.
  o.angles = astro::rotate_orbit(astro::ecliptic_j2000_to_1950(),
                                 {s.arg_perihelion, s.node, s.inclination});
  o.eccentricity = s.eccentricity;
  o.t0 = source_epoch(s);
  set_magnitude(s, options.named, o, c.warnings);
  set_size_and_timing(s, o);
  return c;
}

std::variant<ConvertedLine, FieldError> convert_mpc_line(std::string_view line,
                                                         const ConvertOptions& options,
                                                         SunPlaces* suns) {
  auto parsed = catalogue::parse_mpc_line(line);
  if (auto* e = std::get_if<FieldError>(&parsed)) return *e;
  // Without planets the orbit is not moved, though the epoch is still passed on to convert_orbit.
  if (options.epoch && options.planets) {
    const double jd =
        time::calendar_to_jd(options.epoch->year, options.epoch->month, options.epoch->day);
    auto moved = osculating_at(std::get<SourceOrbit>(parsed), jd, *options.planets);
    if (auto* e = std::get_if<FieldError>(&moved)) return *e;
    // Replaces the parsed orbit before the reference below is taken, so conversion and read-back
    // both work from the moved orbit, not the catalogue's.
    parsed = std::get<SourceOrbit>(moved);
  }
  const SourceOrbit& source = std::get<SourceOrbit>(parsed);
  ConvertedOrbit c = convert_orbit(source, options);
  auto written = write_els_line(c.orbit);
  if (const auto* e = std::get_if<WriteError>(&written)) {
    // The writer's error is traced back to the field of the source line, which is what the user
    // can correct.
    return catalogue::source_field_error(line, source.format, e->field, e->reason);
  }
  ElsLine& els = std::get<ElsLine>(written);
  const ReadBack back = read_back(els.text, source_motion(source), source_epoch(source), suns);
  if (!back.read) return FieldError{"ELS.IN line", back.failure + ": \"" + els.text + "\""};
  const ReadBackVerdict verdict = read_back_verdict(back, options.named);
  // The text is moved out here, so later messages must quote out.text, not els.text.
  ConvertedLine out{std::move(els.text), std::move(c.warnings), back.worst_arcseconds};
  out.warnings.insert(out.warnings.end(), els.warnings.begin(), els.warnings.end());
  if (verdict == ReadBackVerdict::pass) return out;
  // The figure in words, for a line that strays (formed for it alone).
  char limit[80];
  // The parenthesis stays open on purpose: the refusal text or the final warning closes it.
  std::snprintf(limit, sizeof limit, "(the limit is %.1f\"", kReadBackLimitArcseconds);
  const std::string figure = "read back by mpeph, the orbit is " + read_back_figure_words(back) +
                             " from the source's within a year of the source epoch " + limit;
  if (verdict == ReadBackVerdict::refused) {
    char beyond[80];
    std::snprintf(beyond, sizeof beyond, ", and a line beyond %.0f\" is not written)",
                  read_back_error_limit(options.named));
    return FieldError{"ELS.IN line", figure + beyond + ": \"" + out.text + "\""};
  }
  out.warnings.push_back(figure + ")");
  return out;
}

std::optional<time::CalendarDate> parse_epoch_argument(std::string_view text) {
  int year = 0, month = 0, day = 0;
  // Succeeds only if all n characters are used, so "1 " fails as a month. A minus sign does parse,
  // and the range checks below refuse a negative month or day.
  const auto number = [&](std::size_t from, std::size_t n, int& v) {
    const char* first = text.data() + from;
    const auto [end, ec] = std::from_chars(first, first + n, v);
    return ec == std::errc() && end == first + n;
  };
  // The length is tested first, which keeps the fixed positions that follow inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !number(0, 4, year) ||
      !number(5, 2, month) || !number(8, 2, day)) {
    return std::nullopt;
  }
  if (year < kFirstIntegratedYear || year > kLastIntegratedYear || month < 1 ||
      month > time::kMonthsPerYear) {
    return std::nullopt;
  }
  // Comes after the month check, as the month's length is looked up: 1999-02-30 is refused.
  if (day < 1 || day > time::days_in_month(year, month)) return std::nullopt;
  return time::CalendarDate{year, month, static_cast<double>(day)};
}

}  // namespace mpeph::els
