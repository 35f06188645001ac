// The bodies whose places the planets' theory gives, and their masses.
//
// Masses: GM of the JPL planetary ephemeris DE440 (Park, Folkner, Williams &
// Boggs 2021, "The JPL Planetary and Lunar Ephemerides DE440 and DE441",
// Astron. J. 161, 105, Table 5), km^3/s^2; a planet with moons is its
// system's GM.  Divided by the Sun's they are the mass ratios that a
// heliocentric integration uses beside the Gaussian constant.  The Earth and
// the Moon are two bodies; the three largest asteroids are given for a force
// model that asks for them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mpeph::planets {

enum class Body : std::size_t {
  mercury,
  venus,
  earth,
  moon,
  mars,
  jupiter,
  saturn,
  uranus,
  neptune,
  pluto,
};
inline constexpr std::size_t kBodyCount = 10;

inline constexpr std::array<Body, kBodyCount> kAllBodies = {
    Body::mercury, Body::venus,  Body::earth,  Body::moon,    Body::mars,
    Body::jupiter, Body::saturn, Body::uranus, Body::neptune, Body::pluto};

inline constexpr std::size_t index_of(Body b) { return static_cast<std::size_t>(b); }

std::string_view body_name(Body b);

// GM, km^3/s^2 (DE440).
inline constexpr double kGmSun = 132712440041.279419;
inline constexpr std::array<double, kBodyCount> kGm = {
    22031.868551,      // Mercury
    324858.592000,     // Venus
    398600.435507,     // Earth
    4902.800118,       // Moon
    42828.375816,      // Mars system
    126712764.100000,  // Jupiter system
    37940584.841800,   // Saturn system
    5794556.400000,    // Uranus system
    6836527.100580,    // Neptune system
    975.500000,        // Pluto system
};
inline constexpr double kGmCeres = 62.6284;
inline constexpr double kGmPallas = 13.665878;
inline constexpr double kGmVesta = 17.288245;

// The body's mass in units of the Sun's.
inline constexpr double mass_ratio(Body b) { return kGm[index_of(b)] / kGmSun; }

// The Moon's share of the Earth-Moon barycentre: its distance from the
// Earth's centre is this fraction of the Moon's geocentric distance.
inline constexpr double kMoonShare =
    kGm[index_of(Body::moon)] / (kGm[index_of(Body::earth)] + kGm[index_of(Body::moon)]);

}  // namespace mpeph::planets
