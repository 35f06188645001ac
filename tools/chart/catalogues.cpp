/*
 * Turns the text of the star, constellation-name, boundary and Milky Way files into catalogues of
 * places in the chart's frame. Each reader hands read_lines a function that judges one line as an
 * item, as nothing to keep, or as bad, and fills in the item. Fixed-column files go through
 * number_at and sexagesimal_place, free-column files through free_place, and both ways end in
 * chart_place. Boundaries and the Milky Way are read as single vertices first, which outlines_of
 * then joins into lines. Some of these functions keep state from one line to the next, so the
 * lines must come in file order.
 */
#include "chart/catalogues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace mpeph::chart {
namespace {

// Half a circle is 180 * 3600 * 1000 = 648,000,000 milliarcseconds, so one is about 4.848e-9
// radian.
constexpr double kRadiansPerMilliarcsecond = std::numbers::pi / (180.0 * 3600.0 * 1000.0);
constexpr double kMinutesPerUnit = 60.0;
constexpr double kSecondsPerUnit = 3600.0;

// Columns of the star catalogue, from 0: first column and width.
struct Columns {
  std::size_t first = 0;
  std::size_t width = 0;
};
constexpr Columns kRaHours{0, 2}, kRaMinutes{2, 2}, kRaSeconds{4, 5};
// The sign is read apart from the degrees, so that a declination between 0 and -1 degree, written
// with -00, still comes out south.
constexpr Columns kDecSign{10, 1}, kDecDegrees{11, 2}, kDecMinutes{13, 2}, kDecSeconds{15, 4};
constexpr Columns kPmRa{20, 9}, kPmDec{29, 9}, kMagnitude{45, 6};
constexpr std::size_t kStarNamesFrom = 56;  // the designation follows the first comma from here

// The number in the columns (blanks before it, a plus sign allowed); false
// when they hold none or more than a number.
bool number_at(std::string_view line, Columns c, double& value) {
  // A line that ends inside the field is refused; substr would otherwise cut the number short and
  // a wrong value could pass.
  if (c.first + c.width > line.size()) return false;
  std::string_view s = line.substr(c.first, c.width);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // from_chars takes a minus sign but no plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number must fill the field to its last column, so "12 " fails as well as "1x". from_chars
  // also reads "inf" and "nan", which isfinite turns away. On failure `value` may already have
  // been changed.
  return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(value);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// "hhmmss" or "hhmmss.ss" and "sddmmss(.s)" from `ra` and `dec` columns:
// the place, or false when the fields are no sexagesimal angles in range.
// The catalogue writes a few seconds rounded up to 60, which are taken as
// they stand.
bool sexagesimal_place(std::string_view line, Columns ra_h, Columns ra_m, Columns ra_s,
                       Columns sign, Columns dec_d, Columns dec_m, Columns dec_s, SkyPlace& out) {
  double h = 0.0, m = 0.0, s = 0.0, d = 0.0, dm = 0.0, ds = 0.0;
  if (!number_at(line, ra_h, h) || !number_at(line, ra_m, m) || !number_at(line, ra_s, s) ||
      !number_at(line, dec_d, d) || !number_at(line, dec_m, dm) || !number_at(line, dec_s, ds)) {
    return false;
  }
  // The declination fields lie to the right of the sign in both layouts used here, so their
  // successful reading shows that this column exists.
  const char sign_char = line[sign.first];
  if ((sign_char != '+' && sign_char != '-') || h < 0.0 || m < 0.0 || s < 0.0 || d < 0.0 ||
      dm < 0.0 || ds < 0.0 || m >= kMinutesPerUnit || s > kMinutesPerUnit ||
      dm >= kMinutesPerUnit || ds > kMinutesPerUnit) {
    return false;
  }
  // For example 04 35 55.2 gives 4 + 0.583333 + 0.015333 = 4.598667 hours.
  const double hours = h + m / kMinutesPerUnit + s / kSecondsPerUnit;
  const double degrees = d + dm / kMinutesPerUnit + ds / kSecondsPerUnit;
  // The sum is tested too, since each part can be in range while the whole is not: 90 00 00
  // passes, 90 00 01 does not.
  if (hours >= kHoursPerCircle || degrees > kPoleDegrees) return false;
  // The sign applies to the whole sum: -05 30 00 is -5.5 degrees, not -4.5.
  out = place_from_hours_degrees(hours, sign_char == '-' ? -degrees : degrees);
  return true;
}

// A point of an outline, whether a new line starts at it, and the name of
// the line it starts.
struct Vertex {
  SkyPlace place;
  bool starts = false;
  std::string name;
};

// Right ascension (hours, any value: taken round the circle) and declination
// (degrees) in free columns.
bool free_place(std::string_view s, const SkyFrame& frame, SkyPlace& out) {
  double ra = 0.0;
  double dec = 0.0;
  const char* end = s.data() + s.size();
  // from_chars skips no blanks, so the text must begin with the number itself.
  auto [p, ec] = std::from_chars(s.data(), end, ra);
  if (ec != std::errc{} || !std::isfinite(ra)) return false;
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  if (p != end && *p == '+') ++p;
  const auto [q, ec2] = std::from_chars(p, end, dec);
  if (ec2 != std::errc{} || !std::isfinite(dec) || std::fabs(dec) > kPoleDegrees) return false;
  // After a blank the rest of the line is ignored, which lets a boundary line carry its flag; a
  // declination with other characters attached is refused.
  if (q != end && *q != ' ' && *q != '\t') return false;
  // fmod keeps the sign of its argument, so -0.5 hours stays -0.5 here and becomes 23.5 on the
  // next line, while 24.5 becomes 0.5.
  ra = std::fmod(ra, kHoursPerCircle);
  if (ra < 0.0) ra += kHoursPerCircle;
  out = chart_place(frame, place_from_hours_degrees(ra, dec));
  return true;
}

// Cuts the run of vertices into outlines at those marked as starting one, and carries the count
// and the first of the bad lines over to the result.
Catalogue<Outline> outlines_of(const Catalogue<Vertex>& vertices, bool closed) {
  Catalogue<Outline> out;
  out.first_bad_line = vertices.first_bad_line;
  out.bad_lines = vertices.bad_lines;
  for (const Vertex& v : vertices.items) {
    // The first vertex opens an outline even when it is not marked; without that, back() would be
    // called on an empty list.
    if (v.starts || out.items.empty()) {
      out.items.emplace_back();
      out.items.back().name = v.name;
    }
    out.items.back().points.push_back(v.place);
  }
  if (closed) {
    for (Outline& o : out.items) {
      // The first point is repeated at the end to close the ring. With two points that would just
      // draw the same arc back again.
      if (o.points.size() > 2) o.points.push_back(o.points.front());
    }
  }
  return out;
}

// How far the precession between J2000.0 and 1950.0 moves a place at most
// (about 0.64 degree), with room to spare.
constexpr double kPrecessionReach = 1.0 * kRadiansPerDegree;

// Whether a star at its J2000.0 place, moving by its proper motion (radians
// a year), can lie in one of the caps at the frame's epoch and equinox.
bool in_region(const std::vector<SkyCap>& caps, const SkyFrame& frame, const SkyPlace& j2000,
               const ProperMotion& motion) {
  // The epoch may lie before or after J2000.0; the distance in time counts either way, so 1950
  // gives about 50 years.
  const double years = std::fabs(frame.epoch_jd - kJdJ2000) / kDaysPerJulianYear;
  // The motion in right ascension already holds the factor cos Dec, so hypot gives the true rate
  // on the sky. At 1000 mas a year, 50 years add 50 arcseconds, about 0.014 degree, to the reach.
  const double moved = kPrecessionReach + std::hypot(motion.ra_cos_dec, motion.dec) * years;
  for (const SkyCap& cap : caps) {
    const double radius = cap.radius + moved;
    if (radius >= std::numbers::pi) return true;
    // By declination first: most of the sky is out of a cap's band.
    if (std::fabs(j2000.dec - cap.centre.dec) > radius) continue;
    // Two places are never closer than their declinations differ, so the quick test above drops no
    // star that this one would accept.
    if (separation(j2000, cap.centre) <= radius) return true;
  }
  return false;
}

}  // namespace

// The length comes first because the later tests index up to column 17. Just the marks of the
// layout are looked at, so a line accepted here can still prove bad when its numbers are read.
bool is_star_catalogue_line(std::string_view line) {
  return line.size() >= kStarNamesFrom && is_digit(line[0]) && line[6] == '.' && line[9] == ' ' &&
         (line[10] == '+' || line[10] == '-') && line[17] == '.';
}

Catalogue<Star> read_star_catalogue(std::string_view text, const SkyFrame& frame, double faintest,
                                    StarRegion* region) {
  return read_lines<Star>(text, [&](std::string_view line, Star& star) {
    double magnitude = 0.0;
    double pm_ra = 0.0;
    double pm_dec = 0.0;
    SkyPlace j2000;
    // The fields are checked before the magnitude limit, so a damaged line counts as bad even if
    // its star would have been too faint.
    if (!is_star_catalogue_line(line) || !number_at(line, kMagnitude, magnitude) ||
        !number_at(line, kPmRa, pm_ra) || !number_at(line, kPmDec, pm_dec) ||
        !sexagesimal_place(line, kRaHours, kRaMinutes, kRaSeconds, kDecSign, kDecDegrees,
                           kDecMinutes, kDecSeconds, j2000)) {
      return LineRead::kBad;
    }
    if (magnitude > faintest) return LineRead::kNoItem;
    const ProperMotion motion{pm_ra * kRadiansPerMilliarcsecond,
                              pm_dec * kRadiansPerMilliarcsecond};
    // Stars beyond the magnitude limit have already left, so they don't enter the region's
    // figures. Those figures are added to, not reset, when the same region is used for a second
    // text.
    if (region && !region->caps.empty() && !in_region(region->caps, frame, j2000, motion)) {
      region->faintest_passed_over = std::max(region->faintest_passed_over, magnitude);
      ++region->passed_over;
      return LineRead::kNoItem;
    }
    star.magnitude = magnitude;
    star.place = chart_place(frame, j2000, motion);
    const std::size_t comma = line.find(',', kStarNamesFrom);
    if (comma != std::string_view::npos) {
      std::string_view names = line.substr(comma + 1);
      // Without a second comma `second` is npos and the designation runs to the end of the line.
      // ",alp Tau,Aldebaran" gives the name "alp Tau" and the proper name "Aldebaran".
      const std::size_t second = names.find(',');
      star.name = std::string(trimmed(names.substr(0, second)));
      if (second != std::string_view::npos)
        star.proper = std::string(trimmed(names.substr(second + 1)));
    }
    return LineRead::kItem;
  });
}

bool is_star_catalogue(std::string_view text) {
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = line_content(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!line.empty()) return is_star_catalogue_line(line);
  }
  return false;
}

Catalogue<Star> read_any_stars(std::string_view text, const SkyFrame& frame, double faintest,
                               StarRegion* region) {
  // The region is used in the fixed-column form alone; in the free form stars of the whole sky are
  // returned and its figures stay as they were.
  if (is_star_catalogue(text)) return read_star_catalogue(text, frame, faintest, region);
  Catalogue<Star> stars = read_stars(text, frame);
  std::erase_if(stars.items, [faintest](const Star& s) { return s.magnitude > faintest; });
  return stars;
}

Catalogue<ConstellationName> read_constellation_names(std::string_view text,
                                                      const SkyFrame& frame) {
  // Lines ahead of the first "C " line are read as western.
  bool western = true;
  return read_lines<ConstellationName>(text, [&](std::string_view line, ConstellationName& c) {
    if (line.size() > 1 && line[0] == 'C' && line[1] == ' ') {
      western = trimmed(line.substr(2)) == "Western";
      return LineRead::kNoItem;
    }
    if (!western) return LineRead::kNoItem;
    SkyPlace j2000;
    // Here the seconds are whole numbers: right ascension fills columns 0 to 5, the sign 6,
    // declination 7 to 12, the abbreviation 13 to 15, and the name starts at 16.
    if (line.size() < 18 ||
        !sexagesimal_place(line, {0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 2}, {9, 2}, {11, 2}, j2000)) {
      return LineRead::kBad;
    }
    c.place = chart_place(frame, j2000);
    c.abbreviation = std::string(trimmed(line.substr(13, 3)));
    c.name = std::string(trimmed(line.substr(16)));
    return c.name.empty() ? LineRead::kBad : LineRead::kItem;
  });
}

Catalogue<Outline> read_boundaries(std::string_view text, const SkyFrame& frame) {
  // Both variables outlive a single line: the name line sets them and the next good point uses
  // them.
  bool starts = true;
  std::string name;
  const Catalogue<Vertex> vertices =
      read_lines<Vertex>(text, [&](std::string_view line, Vertex& v) {
        if (line.front() == ':') {
          starts = true;
          name = std::string(trimmed(line.substr(1)));
          return LineRead::kNoItem;
        }
        if (!free_place(line, frame, v.place)) {
          // `starts` is left set when a point is bad, so the next good one still opens the outline
          // and takes its name.
          return LineRead::kBad;
        }
        v.starts = starts;
        if (starts) v.name = name;
        starts = false;
        return LineRead::kItem;
      });
  return outlines_of(vertices, true);
}

Catalogue<Outline> read_milky_way(std::string_view text, const SkyFrame& frame) {
  const Catalogue<Vertex> vertices =
      read_lines<Vertex>(text, [&](std::string_view line, Vertex& v) {
        const char kind = line.front();
        if ((kind != 'M' && kind != 'S' && kind != 'D') || line.size() < 2 || line[1] != ' ') {
          return LineRead::kBad;
        }
        std::string_view rest = line.substr(2);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (!free_place(rest, frame, v.place)) return LineRead::kBad;
        v.starts = kind != 'D';
        return LineRead::kItem;
      });
  // The lines stay open, since a piece need not end where it began.
  return outlines_of(vertices, false);
}

}  // namespace mpeph::chart
