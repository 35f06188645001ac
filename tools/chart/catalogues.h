// The data files of Debian's kstars-data package that the chart draws: the
// star catalogue to magnitude 9 (Hipparcos and Tycho places of J2000.0 with
// their proper motions), the constellation names, boundaries and the outline
// of the Milky Way.  Every place is brought to the chart's frame (SkyFrame)
// as it is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/sky.h"

namespace mpeph::chart {

// The star catalogue in fixed columns (as its header line names them):
//   RA hhmmss.ss, Dec sddmmss.s, pmRA (times cos Dec) and pmDec in mas/yr,
//   parallax, magnitude, B-V, spectral type, multiplicity, then after a comma
//   the designation ("alp Tau", "alp1Cen") and after another its proper name.
// Stars fainter than `faintest` are passed over (not counted as bad).
//
// The part of the sky a document shows: with caps, a star that lies in none
// of them (once moved by its proper motion and the precession, for which the
// test allows) is passed over too, before the work of bringing it to the
// frame; `faintest_passed_over` is the faintest magnitude among those.
struct StarRegion {
  std::vector<SkyCap> caps;  // none: the whole sky
  std::size_t passed_over = 0;
  double faintest_passed_over = 0.0;
};
Catalogue<Star> read_star_catalogue(std::string_view text, const SkyFrame& frame,
                                    double faintest = 99.0, StarRegion* region = nullptr);

// Whether a line of a star file is of the fixed-column form above (else it is
// taken for the Bright Star Catalogue's free form).
bool is_star_catalogue_line(std::string_view line);

// Whether a star file is of the fixed-column form, told by its first line
// that holds data.
bool is_star_catalogue(std::string_view text);

// Either form, told apart by its first line that holds data.
Catalogue<Star> read_any_stars(std::string_view text, const SkyFrame& frame, double faintest = 99.0,
                               StarRegion* region = nullptr);

struct ConstellationName {
  SkyPlace place;
  std::string abbreviation;  // "Tau"
  std::string name;          // "TAURUS"
};

// The names of the western constellations: the section of lines after
// "C Western" up to the next "C " line, each "hhmmss" "sddmmss", the three
// letters and the name.  Other cultures' sections are passed over.
Catalogue<ConstellationName> read_constellation_names(std::string_view text, const SkyFrame& frame);

// A line on the sky, its points joined by great-circle arcs.
struct Outline {
  std::vector<SkyPlace> points;
  std::string name;  // of a constellation's boundary ("Taurus"); empty for other lines
};

// The constellation boundaries: a ":Name" line opens each constellation's
// outline, each following line holds right ascension (hours, may be below
// zero), declination (degrees) and a flag.  The outline is closed.
Catalogue<Outline> read_boundaries(std::string_view text, const SkyFrame& frame);

// The Milky Way's outline: lines "M" (a new line starts), "S" (likewise)
// and "D" (drawn on from the last point), each with right ascension in hours
// and declination in degrees.
Catalogue<Outline> read_milky_way(std::string_view text, const SkyFrame& frame);

}  // namespace mpeph::chart
