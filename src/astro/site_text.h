// An observer's site as a command line writes it, "LAT,LON[,HEIGHT]", and
// the plain decimal numbers it is made of.
//
// Reads: geodetic latitude in degrees (north positive, -90 to 90), longitude
// in degrees (east positive, -180 to 360: both the signed and the 0-360
// east convention of observatory lists), height in metres above the WGS84
// ellipsoid (-1000 to 100000, 0 when left out).  The numbers are plain
// decimals (digits with at most one point, an optional sign), no exponent,
// no blanks: what a user types is what is read.
#pragma once

#include <optional>
#include <string_view>

#include "astro/observer.h"

namespace mpeph::astro {

// A plain decimal number: digits with at most one point and at least one
// digit, after an optional sign where `signed_allowed`; no exponent, no
// "inf" or "nan", no blanks.  Nothing when the text is not such a number or
// lies beyond the range of a double.
std::optional<double> plain_decimal(std::string_view text, bool signed_allowed);

// "LAT,LON[,HEIGHT]" within the ranges above; nothing otherwise.
std::optional<Site> parse_site(std::string_view text);

}  // namespace mpeph::astro
