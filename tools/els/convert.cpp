#include "convert.h"

#include <charconv>
#include <cmath>

#include "constants.h"

namespace mpeph::els {
namespace {

constexpr double kCometTimeStep = 1e-4;  // the comet format gives T to 0.0001 day
constexpr int kMonthsPerYear = 12;
constexpr std::array<int, 12> kDaysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFebruary = 2;

bool in_epoch_range(const time::CalendarDate& d) {
  return d.year >= kFirstEpochYear && d.year <= kLastEpochYear;
}

time::CalendarDate target_epoch(const SourceOrbit& s, const ConvertOptions& options) {
  if (options.epoch) return *options.epoch;
  if (s.epoch_given && in_epoch_range(s.epoch_date)) return s.epoch_date;
  return {kDefaultEpochYear, kDefaultEpochMonth, kDefaultEpochDay};
}

// Days to t from the perihelion passage nearest to t (within half a period
// either side), for an ellipse of mean motion n (deg/day) with a perihelion
// passage at t_perihelion.  The nearest passage keeps the error of a rounded
// mean motion smallest over the dates around the epoch.
double days_from_nearest_perihelion(double t, double t_perihelion, double n) {
  const double period = kFullCircleDegrees / n;
  const double days = t - t_perihelion;
  return days - std::round(days / period) * period;
}

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

void set_identity(const Designation& d, ElsOrbit& o, std::vector<std::string>& warnings) {
  o.packed_field = els_packed_field(d);
  const ElsName name = els_name(d);
  o.name = name.name;
  if (o.packed_field && d.kind == Designation::Kind::comet_provisional) {
    warnings.push_back("the packed field names the comet " + readable_designation(d).substr(2) +
                       ", without its \"" + std::string(1, d.orbit_type) + "/\"");
  } else if (!o.packed_field) {
    warnings.push_back("the packed field cannot hold " + readable_designation(d) +
                       ": named layout");
    if (name.shortened) {
      warnings.push_back("name shortened to \"" + name.name + "\"");
    }
  }
}

}  // namespace

ConvertedOrbit convert_orbit(const SourceOrbit& s, const ConvertOptions& options) {
  ConvertedOrbit c;
  ElsOrbit& o = c.orbit;
  set_identity(s.designation, o, c.warnings);
  o.abs_magnitude = s.abs_magnitude;
  o.epoch = target_epoch(s, options);
  const double t = time::calendar_to_jd(o.epoch.year, o.epoch.month, o.epoch.day);
  o.angles = rotate_orbit(ecliptic_j2000_to_1950(), {s.arg_perihelion, s.node, s.inclination});
  o.eccentricity = s.eccentricity;
  if (s.format == SourceOrbit::Format::minor_planet) {
    o.slope = s.slope;
    if (!s.slope_given) c.warnings.push_back("G blank: 0.15 taken");
    o.semimajor_axis = s.semimajor_axis;
    o.mean_motion = s.mean_motion;
    const double t_perihelion = s.epoch_jd - s.mean_anomaly / s.mean_motion;
    o.days_from_perihelion = days_from_nearest_perihelion(t, t_perihelion, s.mean_motion);
    return c;
  }
  o.slope = kStandardSlope;
  c.warnings.push_back("comet magnitude law: H = " + number_text(s.abs_magnitude) +
                       " and G = 0.15 taken" +
                       (s.slope_given ? ", slope " + number_text(s.slope) + " dropped" : ""));
  o.source_time_step = kCometTimeStep;
  o.perihelion_distance = s.perihelion_distance;
  if (s.eccentricity >= 1.0) {
    o.days_from_perihelion = t - s.perihelion_jd;
    return c;
  }
  o.semimajor_axis = s.perihelion_distance / (1.0 - s.eccentricity);
  o.mean_motion = kGaussKDegrees * std::pow(o.semimajor_axis, kKeplerExponent);
  o.days_from_perihelion = days_from_nearest_perihelion(t, s.perihelion_jd, o.mean_motion);
  return c;
}

std::variant<ElsLine, FieldError> convert_mpc_line(std::string_view line,
                                                   const ConvertOptions& options) {
  auto parsed = parse_mpc_line(line);
  if (auto* e = std::get_if<FieldError>(&parsed)) return *e;
  ConvertedOrbit c = convert_orbit(std::get<SourceOrbit>(parsed), options);
  auto written = write_els_line(c.orbit);
  if (auto* l = std::get_if<ElsLine>(&written)) {
    l->warnings.insert(l->warnings.begin(), c.warnings.begin(), c.warnings.end());
  }
  return written;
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
  if (year < kFirstEpochYear || year > kLastEpochYear || month < 1 || month > kMonthsPerYear) {
    return std::nullopt;
  }
  const int last_day =
      kDaysInMonth[month - 1] + (month == kFebruary && time::is_leap_year(year) ? 1 : 0);
  if (day < 1 || day > last_day) return std::nullopt;
  return time::CalendarDate{year, month, static_cast<double>(day)};
}

}  // namespace mpeph::els
