/*
 * Turns catalogue lines into places in the chart's frame and does the spherical geometry on them.
 * Both readers give read_lines a callback; it gets lines that line_content has already stripped of
 * comments and outer blanks, and takes numbers off the front through take_place, which checks the
 * ranges and sends the place through chart_place. Angles and rotations are worked on unit vectors,
 * so the poles and the step from 24 h to 0 h need no special case.
 */
#include "chart/sky.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "astro/iau1976_precession.h"
#include "chart/input_file.h"

namespace mpeph::chart {
namespace {

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The next number of a line of free-form columns; false when there is none.
bool take_number(std::string_view& s, double& value) {
  s = skip_blanks(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also reads "inf" and "nan"; a NaN would pass the range checks of take_place, since
  // its comparisons are all false.
  if (ec != std::errc{} || !std::isfinite(value)) return false;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  // A number must end at a blank or the end of the line: "12.5x" fails although 12.5 was read.
  return s.empty() || s.front() == ' ' || s.front() == '\t';
}

bool take_place(std::string_view& s, const SkyFrame& frame, SkyPlace& place) {
  double dec = 0.0;
  double ra = 0.0;
  // Declination stands first in the files, the reverse of the argument order of
  // place_from_hours_degrees.
  if (!take_number(s, dec) || !take_number(s, ra)) return false;
  if (std::fabs(dec) > kPoleDegrees || ra < 0.0 || ra > kHoursPerCircle) return false;
  place = chart_place(frame, place_from_hours_degrees(ra, dec));
  return true;
}

}  // namespace

std::string_view line_content(std::string_view line) {
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
    // A "#" inside a quoted name cuts the line too.
    line = line.substr(0, hash);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = skip_blanks(line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

SkyPlace place_from_hours_degrees(double ra_hours, double dec_degrees) {
  return {ra_hours * kRadiansPerHour, dec_degrees * kRadiansPerDegree};
}

astro::Vector3 unit_vector(const SkyPlace& p) {
  return {std::cos(p.dec) * std::cos(p.ra), std::cos(p.dec) * std::sin(p.ra), std::sin(p.dec)};
}

// atan2 gives -pi to pi, so a negative right ascension gets a full turn: (0, -1, 0) comes out at 3
// pi / 2, or 18 h.
SkyPlace place_of(const astro::Vector3& v) {
  double ra = std::atan2(v.y, v.x);
  if (ra < 0.0) ra += 2.0 * std::numbers::pi;
  return {ra, std::atan2(v.z, std::hypot(v.x, v.y))};
}

double separation(const SkyPlace& a, const SkyPlace& b) {
  return separation(unit_vector(a), unit_vector(b));
}

double separation(const astro::Vector3& u, const astro::Vector3& w) {
  // The cross product's length against the dot product keeps small angles exact.
  const double cx = u.y * w.z - u.z * w.y;
  const double cy = u.z * w.x - u.x * w.z;
  const double cz = u.x * w.y - u.y * w.x;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), u.x * w.x + u.y * w.y + u.z * w.z);
}

SkyPlace precess_j2000_to_1950(const SkyPlace& p) {
  // Built on the first call and kept, as a catalogue may need it for each of its stars.
  static const astro::Matrix3 to_1950 = astro::precession_j2000_to_1950();
  return place_of(astro::rotate(to_1950, unit_vector(p)));
}

// The motion is applied before the precession because its components are along the J2000.0 axes.
// An epoch_jd of 2433282.5 gives -18262.5 days, or -50 years, so the star is carried backwards.
// The sum is a little longer than a unit vector, which place_of allows.
SkyPlace chart_place(const SkyFrame& frame, const SkyPlace& j2000, const ProperMotion& motion) {
  SkyPlace p = j2000;
  const double years = (frame.epoch_jd - kJdJ2000) / kDaysPerJulianYear;
  if (years != 0.0 && (motion.ra_cos_dec != 0.0 || motion.dec != 0.0)) {
    // u + t (mu_a* e_east + mu_d e_north), e_east = (-sin a, cos a, 0),
    // e_north = (-sin d cos a, -sin d sin a, cos d).
    const astro::Vector3 u = unit_vector(j2000);
    const double sa = std::sin(j2000.ra);
    const double ca = std::cos(j2000.ra);
    const double sd = std::sin(j2000.dec);
    const double cd = std::cos(j2000.dec);
    const double e = motion.ra_cos_dec * years;
    const double n = motion.dec * years;
    p = place_of({u.x - e * sa - n * sd * ca, u.y + e * ca - n * sd * sa, u.z + n * cd});
  }
  return frame.to_1950 ? precess_j2000_to_1950(p) : p;
}

Catalogue<Star> read_stars(std::string_view text, const SkyFrame& frame) {
  return read_lines<Star>(text, [&frame](std::string_view line, Star& star) {
    if (!take_place(line, frame, star.place) || !take_number(line, star.magnitude)) {
      return LineRead::kBad;
    }
    line = skip_blanks(line);
    if (!line.empty() && line.front() == '"') {
      const std::size_t close = line.find('"', 1);
      // The name keeps its inner blanks, as bayer_label goes by its length and columns. Without a
      // closing quote the star is kept unnamed.
      if (close != std::string_view::npos) star.name = std::string(line.substr(1, close - 1));
    }
    return LineRead::kItem;
  });
}

Catalogue<Segment> read_figures(std::string_view text, const SkyFrame& frame) {
  return read_lines<Segment>(text, [&frame](std::string_view line, Segment& segment) {
    // xplanet's own keywords (color=, spacing=...) may follow; they are not used.
    return take_place(line, frame, segment.from) && take_place(line, frame, segment.to)
               ? LineRead::kItem
               : LineRead::kBad;
  });
}

std::optional<std::string> read_file(const std::string& path) {
  // The cause of a failure is dropped here; the caller learns only that there is no text.
  auto read = read_input_file(path, kMaxCatalogueBytes);
  if (auto* text = std::get_if<std::string>(&read)) return std::move(*text);
  return std::nullopt;
}

}  // namespace mpeph::chart
