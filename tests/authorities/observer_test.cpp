// The step to J2000.0 and the observer's place against ERFA.
//   Authority: ERFA 2.0.0 eraPmat76 (IAU 1976 precession), eraGd2gc (WGS84
//   geodetic to geocentric), eraGmst82 (GMST, IAU 1982), eraPvtob (the
//   observer's place from the Earth's rotation angle), and for what mpeph
//   leaves out: eraGst94 (apparent sidereal time) and eraNutm80 (IAU 1980
//   nutation).
//   Span: 1900-2100 for the times, sites over the whole globe.
//   Tolerance: rounding for the rotation to J2000.0 (required: 0.001"), the
//   ellipsoid (1 mm) and the sidereal time (1e-4"); for the observer's
//   vector the gap of the two precessions between the date and 1950.0
//   (mpeph's own Newcomb angles against IAU 1976: at most 1.7" over
//   1900-2100, 0.06 km on the Earth's radius).  What nutation and the
//   equation of the equinoxes would add is measured and bounded by 0.35 km.
#include "astro/observer.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "astro/iau1976_precession.h"
#include "authorities/erfa_reference.h"

namespace mpeph::authorities {
namespace {

constexpr double kMetresPerAu = ERFA_DAU;

astro::Vector3 vector_of(const double p[3]) { return {p[0], p[1], p[2]}; }

TEST(AuthorityEquinox, RotationTo2000AgreesWithIau1976) {
  double p_1950[3][3];
  eraPmat76(kJd1950, 0.0, p_1950);  // J2000.0 -> 1950.0
  const Matrix expected = transpose(from_erfa(p_1950));
  const astro::Matrix3 mine = astro::precession_1950_to_j2000();
  double worst_element = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      worst_element = std::fmax(worst_element, std::fabs(mine[i][j] - expected[i][j]));
    }
  }
  std::mt19937_64 random(2000);
  std::uniform_real_distribution<double> component(-1.0, 1.0);
  double worst_arcsec = 0.0;
  for (int k = 0; k < 10000; ++k) {
    const astro::Vector3 v{component(random), component(random), component(random)};
    const double gap = separation(astro::rotate(mine, v), authorities::apply(expected, v));
    worst_arcsec = std::fmax(worst_arcsec, gap * ERFA_DR2AS);
  }
  std::printf("  1950.0 -> J2000.0: largest element gap %.2g, direction %.2g\"\n", worst_element,
              worst_arcsec);
  EXPECT_LT(worst_element, 1e-14);
  EXPECT_LT(worst_arcsec, 0.001);
}

TEST(AuthorityObserver, SiteOnTheEllipsoidAgreesWithEraGd2gc) {
  double worst_m = 0.0;
  for (double lat = -90.0; lat <= 90.0; lat += 7.5) {
    for (double lon = -180.0; lon <= 360.0; lon += 22.5) {
      for (const double h : {-400.0, 0.0, 2500.0, 8848.0}) {
        double xyz[3];
        ASSERT_EQ(eraGd2gc(ERFA_WGS84, lon * ERFA_DD2R, lat * ERFA_DD2R, h, xyz), 0);
        const astro::Vector3 mine = astro::site_earth_fixed({lat, lon, h});
        const astro::Vector3 in_m{mine.x * kMetresPerAu, mine.y * kMetresPerAu,
                                  mine.z * kMetresPerAu};
        worst_m = std::fmax(worst_m, length(difference(in_m, vector_of(xyz))));
      }
    }
  }
  std::printf("  site on the ellipsoid: largest gap %.2g m\n", worst_m);
  EXPECT_LT(worst_m, 1e-3);
}

TEST(AuthorityObserver, MeanSiderealTimeAgreesWithEraGmst82) {
  double worst_arcsec = 0.0;
  constexpr double kHourShift = 0.3183098861837907;
  for (int k = 0; k <= 2000; ++k) {
    const double jd = kJd1900 + (kJd2100 - kJd1900) * k / 2000.0 + (k % 7) * kHourShift / 7.0;
    double gap = astro::gmst_1982(time::UtInstant{jd}) - eraGmst82(jd, 0.0);
    gap -= ERFA_D2PI * std::round(gap / ERFA_D2PI);
    worst_arcsec = std::fmax(worst_arcsec, std::fabs(gap) * ERFA_DR2AS);
  }
  std::printf("  GMST 1982: largest gap %.2g\"\n", worst_arcsec);
  EXPECT_LT(worst_arcsec, 1e-4);
}

TEST(AuthorityObserver, PlaceIn1950AxesAgreesWithErfaAndNutationCostsUnderAThirdOfAKilometre) {
  const astro::Site sites[] = {
      {0.0, 0.0, 0.0},          {51.4779, -0.0015, 46.0},
      {-33.9, 18.5, 10.0},      {19.8207, -155.4681, 4205.0},
      {-89.99, 139.27, 2835.0}, {64.1, 21.9, 50.0},
  };
  double worst_model_km = 0.0;
  double worst_neglect_km = 0.0;
  double neglect_at_jd = 0.0;
  for (int k = 0; k <= 400; ++k) {
    const double jd_ut = kJd1900 + (kJd2100 - kJd1900) * k / 400.0 + 0.1234 * (k % 8);
    const double jd_tt = jd_ut + 60.0 / ERFA_DAYSEC;  // the time scale hardly matters here
    for (const astro::Site& s : sites) {
      const astro::Vector3 mine = astro::observer_position_1950(
          astro::site_earth_fixed(s), time::UtInstant{jd_ut}, time::TtInstant{jd_tt});
      const auto erfa = [&](EarthRotation rotation) {
        return observer_geocentric_1950(s.latitude_deg, s.longitude_deg, s.height_m, jd_ut, jd_tt,
                                        rotation);
      };
      const double au_in_km = kMetresPerAu / 1000.0;
      worst_model_km =
          std::fmax(worst_model_km,
                    length(difference(mine, erfa(EarthRotation::mean_sidereal_time))) * au_in_km);
      const double neglect_km = length(difference(mine, erfa(EarthRotation::apparent))) * au_in_km;
      if (neglect_km > worst_neglect_km) {
        worst_neglect_km = neglect_km;
        neglect_at_jd = jd_ut;
      }
    }
  }
  std::printf(
      "  observer in 1950.0 axes: largest gap to ERFA with the same model %.3g km (the two "
      "precessions); with nutation and apparent sidereal time %.3g km (JD %.2f)\n",
      worst_model_km, worst_neglect_km, neglect_at_jd);
  EXPECT_LT(worst_model_km, 0.06);
  EXPECT_LT(worst_neglect_km, 0.35);
}

}  // namespace
}  // namespace mpeph::authorities
