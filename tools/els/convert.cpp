#include "els/convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "elements/element_layouts.h"
#include "elements/packed_name.h"
#include "els/constants.h"
#include "els/read_back.h"

namespace mpeph::els {
namespace {

std::string trimmed(std::string s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

void set_identity(const Designation& d, bool named, ElsOrbit& o,
                  std::vector<std::string>& warnings) {
  o.named = named;
  if (named) {
    const ElsName name = els_name(d);
    o.label = name.name;
    if (name.shortened) warnings.push_back("name shortened to \"" + name.name + "\"");
    return;
  }
  const HeadingLabel label = heading_label(d);
  o.label = label.field;
  if (!label.faithful) {
    warnings.push_back("the table heading shows " + readable_designation(d) + " as \"" +
                       trimmed(elements::decode_packed_field(label.field)) + "\"");
  }
}

}  // namespace

SourceMotion source_motion(const SourceOrbit& s) {
  SourceMotion m;
  m.angles = {s.arg_perihelion, s.node, s.inclination};
  m.eccentricity = s.eccentricity;
  if (s.format == SourceOrbit::Format::minor_planet) {
    // The motion of the osculating ellipse is Kepler's of its a; the
    // printed n agrees with it to its digits.
    const double n = kepler_mean_motion(s.semimajor_axis);
    m.perihelion_distance = (1.0 - s.eccentricity) * s.semimajor_axis;
    m.perihelion_jd = s.epoch_jd - std::remainder(s.mean_anomaly, kFullCircleDegrees) / n;
  } else {
    m.perihelion_distance = s.perihelion_distance;
    m.perihelion_jd = s.perihelion_jd;
  }
  return m;
}

double source_epoch(const SourceOrbit& s) { return s.epoch_given ? s.epoch_jd : s.perihelion_jd; }

ConvertedOrbit convert_orbit(const SourceOrbit& s, const ConvertOptions& options) {
  ConvertedOrbit c;
  ElsOrbit& o = c.orbit;
  set_identity(s.designation, options.named, o, c.warnings);
  o.abs_magnitude = s.abs_magnitude;
  o.epoch = options.epoch;
  o.angles = rotate_orbit(ecliptic_j2000_to_1950(), {s.arg_perihelion, s.node, s.inclination});
  o.eccentricity = s.eccentricity;
  o.t0 = source_epoch(s);
  if (s.format == SourceOrbit::Format::minor_planet) {
    o.slope = s.slope;
    if (!s.slope_given) c.warnings.push_back("G blank: 0.15 taken");
    o.semimajor_axis = s.semimajor_axis;
    o.mean_anomaly = s.mean_anomaly;
  } else {
    o.slope = kStandardSlope;
    c.warnings.push_back("comet magnitude law: H = " + number_text(s.abs_magnitude) +
                         " and G = 0.15 taken" +
                         (s.slope_given ? ", slope " + number_text(s.slope) + " dropped" : ""));
    o.perihelion_distance = s.perihelion_distance;
    o.perihelion_jd = s.perihelion_jd;
    if (s.eccentricity < elements::kOpenOrbitEccentricity) {
      o.semimajor_axis = s.perihelion_distance / (1.0 - s.eccentricity);
      o.mean_anomaly = kepler_mean_motion(o.semimajor_axis) * (o.t0 - s.perihelion_jd);
    }
  }
  if (options.named && o.slope != elements::kDefaultSlope) {
    c.warnings.push_back("named layout holds no G: " + number_text(o.slope) + " becomes 0.25");
  }
  return c;
}

std::variant<ConvertedLine, FieldError> convert_mpc_line(std::string_view line,
                                                         const ConvertOptions& options) {
  auto parsed = parse_mpc_line(line);
  if (auto* e = std::get_if<FieldError>(&parsed)) return *e;
  const SourceOrbit& source = std::get<SourceOrbit>(parsed);
  ConvertedOrbit c = convert_orbit(source, options);
  auto written = write_els_line(c.orbit);
  if (auto* e = std::get_if<FieldError>(&written)) return *e;
  ElsLine& els = std::get<ElsLine>(written);
  const ReadBack back = read_back(els.text, source_motion(source), source_epoch(source));
  if (!back.read) return FieldError{"ELS.IN line", back.failure + ": \"" + els.text + "\""};
  ConvertedLine out{std::move(els.text), std::move(c.warnings), back.worst_arcseconds};
  out.warnings.insert(out.warnings.end(), els.warnings.begin(), els.warnings.end());
  if (!(back.worst_arcseconds <= kReadBackLimitArcseconds)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "read back by mpeph, the orbit is %.3g\" from the source's (the limit is %.1f\") "
                  "within a year of the source epoch",
                  back.worst_arcseconds, kReadBackLimitArcseconds);
    out.warnings.emplace_back(text);
  }
  return out;
}

std::optional<time::CalendarDate> parse_epoch_argument(std::string_view text) {
  int year = 0, month = 0, day = 0;
  const auto number = [&](std::size_t from, std::size_t n, int& v) {
    const char* first = text.data() + from;
    const auto [end, ec] = std::from_chars(first, first + n, v);
    return ec == std::errc() && end == first + n;
  };
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !number(0, 4, year) ||
      !number(5, 2, month) || !number(8, 2, day)) {
    return std::nullopt;
  }
  if (year < kFirstEpochYear || year > kLastEpochYear || month < 1 ||
      month > time::kMonthsPerYear) {
    return std::nullopt;
  }
  if (day < 1 || day > time::days_in_month(year, month)) return std::nullopt;
  return time::CalendarDate{year, month, static_cast<double>(day)};
}

}  // namespace mpeph::els
