// The place seen from a site on the Earth: mpeph's observer, light time and
// place against a computation built apart from them, through a close
// approach and for ordinary objects.
//   Authority: ERFA 2.0.0 eraPvtob with eraGmst82 (the site turned by the
//   Earth's rotation), eraPmat76 (precession of the site's vector to
//   1950.0), eraEpv00 (the Earth), ERFA's speed of light; the object by the
//   independent two-body motion (independent_ephemeris.h), the light time
//   iterated on the observer's distance to 1e-12 day.
//   Both sides take the same Sun (ERFA's) and the same orbit, so what is
//   compared is the observer and the light time alone; the whole tables
//   (whole_table_test.cpp) add mpeph's Sun.
//   Tolerance of the direction: what the gap of the two precessions of the
//   site's vector (at most 0.06 km over 1900-2100, observer_test.cpp) and
//   the object's motion over the gap of the two light-time constants and
//   mpeph's light-time tolerance (1e-6 day) can turn it by, seen from the
//   object's distance; the distances within the same lengths.
//   Also measured and printed: the size of the topocentric shift itself, and
//   what nutation and the apparent sidereal time would change (left out by
//   mpeph, see astro/observer.h).
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/geocentric.h"
#include "astro/observer.h"
#include "authorities/erfa_reference.h"
#include "authorities/independent_ephemeris.h"
#include "support/run_mpeph.h"
#include "time/delta_t.h"

namespace mpeph::authorities {
namespace {

constexpr double kMpephLightTimePerAu = 0.0057756;
constexpr double kMpephLightTimeTolerance = 1e-6;  // days
constexpr double kPrecessionGapAu = 0.06 / (ERFA_DAU / 1000.0);

struct Pass {
  const char* name;
  const char* sample;
  astro::Site site;
  double first_ut;  // Julian Date, UT
  double last_ut;
  double step;  // days
};

// (99942) Apophis through its approach of 2029 April 13-14 (examples/
// README.md gives the elements' source), from Cape Town and from Mauna Kea;
// Eros through its approach of January 1975 (0.15 AU) and Ceres in 1989 from
// Greenwich and from near the south pole.
const Pass kPasses[] = {
    {"Apophis 2029, Cape Town",
     "99942_apophis_2029",
     {-33.93, 18.42, 10.0},
     2462239.5,
     2462240.7,
     0.005},
    {"Apophis 2029, Mauna Kea",
     "99942_apophis_2029",
     {19.82, -155.47, 4205.0},
     2462239.5,
     2462240.7,
     0.005},
    {"Eros 1975, Greenwich", "06_eros", {51.4779, -0.0015, 46.0}, 2442420.5, 2442450.5, 0.25},
    {"Ceres 1989, south pole", "01_ceres", {-89.99, 139.27, 2835.0}, 2447800.5, 2447960.5, 2.5},
};

astro::OrbitGeometry geometry_of(const Conic& c) {
  astro::OrbitGeometry g;
  g.perihelion_jd = c.perihelion_jd;
  g.orientation = {c.p, c.q_axis};
  g.q = c.q;
  g.e = c.e;
  return g;
}

struct Worst {
  double value = 0.0;
  double at_ut = 0.0;
  void take(double v, double ut) {
    if (v > value) {
      value = v;
      at_ut = ut;
    }
  }
};

TEST(AuthorityTopocentric, PlaceSeenFromASiteAgreesWithErfaThroughACloseApproach) {
  for (const Pass& pass : kPasses) {
    SCOPED_TRACE(pass.name);
    const Conic orbit = conic_of_element_line(::mpeph::testing::sample_line(pass.sample));
    const astro::OrbitGeometry geometry = geometry_of(orbit);
    const astro::Vector3 site = astro::site_earth_fixed(pass.site);
    Worst direction;             // the direction's gap, arcseconds
    Worst excess{-INFINITY, 0};  // the gap less its allowance, arcseconds
    Worst distance;              // AU
    Worst shift;                 // the topocentric shift itself, degrees
    Worst nutation;              // what the nutation would change, arcseconds
    double closest = 1e9;
    for (double ut = pass.first_ut; ut <= pass.last_ut + 1e-9; ut += pass.step) {
      const double tt = time::ut_to_tt(ut);
      const astro::Vector3 observer =
          astro::observer_position_1950(site, time::UtInstant{ut}, time::TtInstant{tt});
      const astro::ObservedPlace mine =
          astro::observed_place(tt, geometry, sun_geocentric_1950(tt), observer);
      const auto erfa_observer = [&](EarthRotation rotation) {
        return observer_geocentric_1950(pass.site.latitude_deg, pass.site.longitude_deg,
                                        pass.site.height_m, ut, tt, rotation);
      };
      const ReferenceRow ref =
          reference_row_seen_from(orbit, tt, erfa_observer(EarthRotation::mean_sidereal_time));
      const ReferenceRow full =
          reference_row_seen_from(orbit, tt, erfa_observer(EarthRotation::apparent));
      const ReferenceRow geocentric = reference_row(orbit, tt);
      closest = std::fmin(closest, ref.delta);

      const auto unit = [](double ra_hours, double dec_degrees) {
        double p[3];
        eraS2c(ra_hours * 15.0 * ERFA_DD2R, dec_degrees * ERFA_DD2R, p);
        return astro::Vector3{p[0], p[1], p[2]};
      };
      const astro::Vector3 ref_dir = unit(ref.ra_hours, ref.dec_degrees);
      const double gap = separation(mine.object, ref_dir) * ERFA_DR2AS;
      const double motion = conic_speed(orbit, ref.r) *
                            (std::fabs(kMpephLightTimePerAu - light_time_per_au()) * ref.delta +
                             kMpephLightTimeTolerance);
      const double allowance = (kPrecessionGapAu + motion) / ref.delta * ERFA_DR2AS;
      direction.take(gap, ut);
      excess.take(gap - allowance, ut);
      EXPECT_LE(gap, allowance) << "UT JD " << ut << ", Delta " << ref.delta;
      const double delta_gap = std::fabs(mine.delta - ref.delta);
      const double r_gap = std::fabs(mine.r - ref.r);
      distance.take(std::fmax(delta_gap, r_gap), ut);
      EXPECT_LE(delta_gap, kPrecessionGapAu + motion) << "UT JD " << ut;
      EXPECT_LE(r_gap, motion) << "UT JD " << ut;
      EXPECT_NEAR(length(mine.sun), ref.sun_distance, kPrecessionGapAu) << "UT JD " << ut;
      shift.take(separation(ref_dir, unit(geocentric.ra_hours, geocentric.dec_degrees)) / ERFA_DD2R,
                 ut);
      nutation.take(separation(ref_dir, unit(full.ra_hours, full.dec_degrees)) * ERFA_DR2AS, ut);
    }
    std::printf(
        "  %s (closest %.6f AU): direction gap %.3g\" (UT JD %.3f), beyond its allowance %+.3g\"; "
        "distances %.2g AU; topocentric shift up to %.3g deg; nutation would move it %.3g\" "
        "(UT JD %.3f)\n",
        pass.name, closest, direction.value, direction.at_ut, excess.value, distance.value,
        shift.value, nutation.value, nutation.at_ut);
  }
}

}  // namespace
}  // namespace mpeph::authorities
