// Places on the sky, and the star data drawn behind the path: stars and
// constellation figures given for J2000.0 and brought to 1950.0.
#pragma once

#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/constants.h"
#include "astro/vector3.h"

namespace mpeph::chart {

// The units of the places: right ascension in hours round the circle,
// declination in degrees up to the poles.
inline constexpr double kPi = std::numbers::pi;
using astro::kRadiansPerDegree;
inline constexpr double kRadiansPerHour = std::numbers::pi / 12.0;
inline constexpr double kHoursPerCircle = 24.0;
inline constexpr double kPoleDegrees = 90.0;

// Right ascension and declination in radians.
struct SkyPlace {
  double ra = 0.0;
  double dec = 0.0;
};

SkyPlace place_from_hours_degrees(double ra_hours, double dec_degrees);
astro::Vector3 unit_vector(const SkyPlace& p);
SkyPlace place_of(const astro::Vector3& v);  // v need not be a unit vector
// Angle between two places, radians.
double separation(const SkyPlace& a, const SkyPlace& b);
// The same of two unit vectors.
double separation(const astro::Vector3& u, const astro::Vector3& w);

// A place of the mean equator and equinox of J2000.0 referred to those of
// 1950.0 by the IAU 1976 precession: the rotation by which mpeph-els brings
// orbits to 1950.0, the inverse of mpeph's to J2000.0, so that stars and
// path share one frame (Newcomb's precession, which mpeph keeps for the
// Sun of date, differs from it by 0.56" over the half century).
SkyPlace precess_j2000_to_1950(const SkyPlace& p);

// The equinox and epoch of the star data (J2000.0), and the year of their
// proper motions.
using astro::kDaysPerJulianYear;
using astro::kJdJ2000;

// A proper motion: the rate in right ascension times cos dec, and in
// declination, radians per Julian year.
struct ProperMotion {
  double ra_cos_dec = 0.0;
  double dec = 0.0;
};

// The frame the chart is drawn in: the stars are carried by their proper
// motion from J2000.0 to `epoch_jd` and, when `to_1950`, precessed from the
// equinox of J2000.0 to 1950.0.  This is the one place where the table's
// equinox decides what is done to the star data.
struct SkyFrame {
  double epoch_jd = kJdJ2000;
  bool to_1950 = true;
};

// A J2000.0 place (with its proper motion) in the chart's frame.  The motion
// is applied along the tangent plane, which stays sound near the poles.
SkyPlace chart_place(const SkyFrame& frame, const SkyPlace& j2000, const ProperMotion& motion = {});

// A round part of the sky: the places within `radius` (radians) of `centre`.
struct SkyCap {
  SkyPlace centre;
  double radius = 0.0;
};

struct Star {
  SkyPlace place;  // in the chart's frame
  double magnitude = 0.0;
  std::string name;    // the designation as the catalogue writes it, may be empty
  std::string proper;  // a proper name ("Aldebaran"), may be empty
};

struct Segment {
  SkyPlace from;  // 1950.0
  SkyPlace to;
};

// What a star or figure file held: the items read, and the first line that
// could not be read (0: none) with the count of such lines.
template <typename Item>
struct Catalogue {
  std::vector<Item> items;
  int first_bad_line = 0;
  int bad_lines = 0;
  bool too_many = false;  // reading stopped after max_items
};

// The bounds of a catalogue: its size, its items (a star, a segment, a
// point), the length of a line (a longer one is a bad line).
inline constexpr std::size_t kMaxCatalogueBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxCatalogueItems = 1000000;
inline constexpr std::size_t kMaxCatalogueLine = 4096;

// How a reader took one line of a data file.
enum class LineRead { kItem, kNoItem, kBad };

// The text of a line before a "#", its CR removed; blanks at the start skipped.
std::string_view line_content(std::string_view line);

// Calls read_item(line, item) for each line that is not blank or a comment
// and keeps the items it gives; its kBad lines are counted, and so are lines
// longer than kMaxCatalogueLine.  Reading stops once max_items are kept and
// another line follows (too_many).
template <typename Item, typename ReadItem>
Catalogue<Item> read_lines(std::string_view text, ReadItem read_item,
                           std::size_t max_items = kMaxCatalogueItems) {
  Catalogue<Item> out;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = line_content(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (line.empty()) continue;
    if (out.items.size() >= max_items) {
      out.too_many = true;
      break;
    }
    Item item;
    const LineRead read = line.size() > kMaxCatalogueLine ? LineRead::kBad : read_item(line, item);
    if (read == LineRead::kItem) {
      out.items.push_back(std::move(item));
    } else if (read == LineRead::kBad) {
      if (out.bad_lines == 0) out.first_bad_line = number;
      ++out.bad_lines;
    }
  }
  return out;
}

// A star file of the form of the Bright Star Catalogue as Debian's xplanet
// ships it: per line declination (degrees), right ascension (hours) and
// magnitude, J2000.0, then optionally a name in double quotes and more
// columns; "#" starts a comment.  Blank and comment lines are skipped.
Catalogue<Star> read_stars(std::string_view text, const SkyFrame& frame = {});

// A constellation figure file of xplanet's form: per line the declination
// (degrees) and right ascension (hours) of both ends of a segment, J2000.0;
// "#" starts a comment.
Catalogue<Segment> read_figures(std::string_view text, const SkyFrame& frame = {});

// The whole content of a file (at most kMaxCatalogueBytes), or nothing when
// it cannot be read.
std::optional<std::string> read_file(const std::string& path);

}  // namespace mpeph::chart
