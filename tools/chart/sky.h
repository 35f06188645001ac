// Places on the sky, and the star data drawn behind the path: stars and
// constellation figures given for J2000.0 and brought to 1950.0.
#pragma once

#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/vector3.h"

namespace mpeph::chart {

// The units of the places: right ascension in hours round the circle,
// declination in degrees up to the poles.
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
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

// A place of the mean equator and equinox of J2000.0 referred to those of
// 1950.0, with the project's precession.
SkyPlace precess_j2000_to_1950(const SkyPlace& p);

struct Star {
  SkyPlace place;  // 1950.0
  double magnitude = 0.0;
  std::string name;  // as the catalogue writes it, may be empty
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
  bool too_many = false;  // reading stopped at kMaxCatalogueItems
};

// The bounds of a catalogue: its size, its items (a star or a segment), the
// length of a line (a longer one is a bad line).
inline constexpr std::size_t kMaxCatalogueBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxCatalogueItems = 1000000;
inline constexpr std::size_t kMaxCatalogueLine = 4096;

// A star file of the form of the Bright Star Catalogue as Debian's xplanet
// ships it: per line declination (degrees), right ascension (hours) and
// magnitude, J2000.0, then optionally a name in double quotes and more
// columns; "#" starts a comment.  Blank and comment lines are skipped.
Catalogue<Star> read_stars(std::string_view text, std::size_t max_items = kMaxCatalogueItems);

// A constellation figure file of xplanet's form: per line the declination
// (degrees) and right ascension (hours) of both ends of a segment, J2000.0;
// "#" starts a comment.
Catalogue<Segment> read_figures(std::string_view text, std::size_t max_items = kMaxCatalogueItems);

// The whole content of a file (at most kMaxCatalogueBytes), or nothing when
// it cannot be read.
std::optional<std::string> read_file(const std::string& path);

}  // namespace mpeph::chart
