// An observer's site as a user writes it, "LAT,LON[,HEIGHT]".
//
// Reads: geodetic latitude in degrees (north positive, -90 to 90), longitude
// in degrees (east positive, -180 to 360: both the signed and the 0-360
// east convention of observatory lists), height in metres above the WGS84
// ellipsoid (-1000 to 100000, 0 when left out).  Each number is a plain
// decimal (text/number_text.h), an optional sign allowed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "astro/observer.h"

namespace mpeph::text {

// "LAT,LON[,HEIGHT]" within the ranges above; nothing otherwise.
std::optional<astro::Site> parse_site(std::string_view text);

// The site as parse_site reads it back: "52.5,13.4,40", latitude and
// longitude to 1e-7 degree (a centimetre), the height to a centimetre,
// trailing zeros left out; at most 33 characters.
std::string site_text(const astro::Site& site);

}  // namespace mpeph::text
