// What the command line changes in the computation of every row, formed once
// per run, and the object whose rows are computed.
#pragma once

#include <functional>
#include <optional>

#include "astro/geocentric.h"
#include "astro/observer.h"
#include "astro/rotation.h"
#include "astro/solar.h"
#include "astro/vector3.h"
#include "sky/sky.h"

namespace mpeph::rows {

// The default is the classic table: dates in ephemeris time, places
// geocentric and referred to 1950.0.
// The Sun's geocentric places (1950.0 axes, AU) that a caller holds already
// for some instants of TT: a batch of objects tabled on the same dates shares
// them.  A row takes the Sun from here where it is held and computes it
// otherwise; either way the place is astro::solar_position's, so the rows do
// not change.
class SunPlaces {
 public:
  virtual ~SunPlaces() = default;
  virtual std::optional<astro::Vector3> at(double jd_tt) const = 0;
  // The place with its velocity (astro::solar_motion's), where held.
  virtual std::optional<astro::SolarMotion> motion_at(double jd_tt,
                                                      astro::SolarVelocity velocity) const = 0;
};

struct RowModel {
  bool universal_time = false;  // table dates in UT: each row computed for ET = UT + Delta T
  std::optional<astro::Matrix3> to_j2000;  // the places referred to J2000.0
  // The observer's Earth-fixed vector, AU.  The Earth turns with UT, so a
  // table seen from a site has its dates in UT, as --site gives them.
  std::optional<astro::Vector3> site_fixed;
  std::optional<astro::Site> site;  // the same site, for its sky
  sky::Atmosphere air;              // the air over the site
  bool apparent = false;            // places of the true equator and equinox of each row's date
  // The rows of a night name its events (the rows for programs: an event
  // column, and a row at the instant of each event).
  bool night_events = false;
  // 1950.0 -> J2000.0, formed once when the sky is needed (a site, or
  // apparent places): the way into ERFA's ICRS.
  std::optional<astro::Matrix3> sky_axes;
  const SunPlaces* suns = nullptr;  // the Sun's places held already, if any
  bool classic() const { return !universal_time && !to_j2000 && !site_fixed && !apparent; }
  bool dates_in_ut() const { return universal_time || site_fixed.has_value(); }
};

// The place of the object seen from `observer` at the ephemeris time jd_et,
// the Sun at `sun` from the Earth's centre (both in the 1950.0 axes, AU):
// astro::observed_place for two-body motion, or any other motion that gives
// the same kind of place.
using PlaceAt = std::function<astro::ObservedPlace(double jd_et, const astro::Vector3& sun,
                                                   const astro::Vector3& observer)>;

// The vector from the Earth's centre to the Sun at the ephemeris time jd_et
// (1950.0 axes, AU).
using SunAt = std::function<astro::Vector3(double jd_et)>;

// The object's heliocentric velocity where it stands at `position` (a
// heliocentric position of its own motion, 1950.0 axes), AU per day.
using VelocityAt = std::function<astro::Vector3(const astro::Vector3& position)>;

// The object of a table: how its place is found, the Earth it is seen from
// where its motion brings one of its own (the planets' theory of an
// integrated motion; empty: the Sun of astro::solar_position, or the model's
// held places), the object's velocity where its motion gives one with the
// Sun's (two-body motion: the motion on the sky is then the derivative of
// the place; empty, or with an Earth of its own: the difference of places
// either side), and the constants of its magnitude law (H and G, or a
// comet's M1 and n; astro/magnitude.h).
struct RowObject {
  PlaceAt place_at;
  SunAt sun_at;
  VelocityAt velocity_at;
  // The least distance from the Earth's centre the object's motion can take
  // it to, AU (0: none known).  From 0.2 AU on the Earth's velocity leaves
  // out the planetary terms' rates (astro::SolarVelocity::main_terms).
  double least_distance_au = 0.0;
  double abs_magnitude = 0.0;
  double slope = 0.0;
};

}  // namespace mpeph::rows
