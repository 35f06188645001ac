// The picture of a night's table (mpeph --night): the object's altitude
// against the time, the Moon's beside it, the sky shaded by the Sun's
// altitude (day, civil, nautical and astronomical twilight, night), the
// line of the least altitude and the span when the object stands above it
// in a dark sky; the time in UT below, the site's local mean time above.
#pragma once

#include <string>

#include "chart/projection.h"
#include "chart/table.h"

namespace mpeph::chart {

// The plot's area and the document's size, pixels.
inline constexpr Area kNightArea{80.0, 110.0, 800.0, 400.0};
inline constexpr double kNightWidth = 960.0;
inline constexpr double kNightHeight = 700.0;

// Colours, also what the tests look for in the rendered picture.
inline constexpr const char* kNightObjectColour = "#d01c1c";
inline constexpr const char* kNightMoonColour = "#6b6b6b";
inline constexpr const char* kNightUsableColour = "#2e9d44";
inline constexpr const char* kShadeDay = "#fbf6e4";
inline constexpr const char* kShadeCivil = "#dde7f3";
inline constexpr const char* kShadeNautical = "#b5c7e3";
inline constexpr const char* kShadeAstronomical = "#8aa2cc";
inline constexpr const char* kShadeNight = "#6a83b4";

// The shade of the sky for the Sun at that altitude, degrees.
const char* sky_shade(double sun_altitude);

// The SVG document of the night; the table must have the sky's columns and
// the night's lines.
std::string draw_night(const Table& table);

}  // namespace mpeph::chart
