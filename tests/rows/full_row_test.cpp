#include "rows/full_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "astro/iau1976_precession.h"
#include "astro/magnitude.h"
#include "astro/observer.h"
#include "driver/observables.h"
#include "elements/element_record.h"
#include "support/run_end_of.h"
#include "support/run_mpeph.h"
#include "time/calendar.h"

namespace mpeph::rows {
namespace {

constexpr double kMinutesPerDay = 1440.0;

// An object of the sample files, with its orbit kept beside it.
struct Sample {
  std::string name;
  elements::OrbitElements elements;
  astro::OrbitGeometry orbit;
  std::vector<double> dates;
};

Sample sample(const std::string& file, std::vector<double> dates) {
  const elements::ElementResult read = elements::read_element_record(testing::sample_line(file));
  EXPECT_EQ(read.outcome, elements::RecordOutcome::accepted) << file;
  return Sample{file, read.elements, astro::orbit_geometry(read.elements.orbit), std::move(dates)};
}

// Dates every `step` days from `first`, `count` of them.
std::vector<double> dates_from(double first, double step, int count) {
  std::vector<double> dates;
  for (int k = 0; k < count; ++k) dates.push_back(first + k * step);
  return dates;
}

// A comet of the elements given (angles of 1950.0, degrees; T in TT).
Sample comet(const std::string& name, double q, double e, double inclination, double node,
             double arg_perihelion, time::CalendarDate perihelion, std::vector<double> dates) {
  elements::OrbitElements elements;
  elements.name = name.substr(0, 9);
  elements.abs_magnitude = 8.0;
  elements.slope = 4.0;  // a comet's law
  elements.orbit.q = q;
  elements.orbit.e = e;
  elements.orbit.inclination = inclination;
  elements.orbit.node = node;
  elements.orbit.arg_perihelion = arg_perihelion;
  elements.orbit.perihelion = perihelion;
  return Sample{name, elements, astro::orbit_geometry(elements.orbit), std::move(dates)};
}

std::vector<Sample> samples() {
  const double apophis_approach = time::calendar_to_jd(2029, 4, 13.0) + 20.0 / 24.0;
  const double iras_approach = time::calendar_to_jd(1983, 5, 11.0);
  const double lovejoy_perihelion = time::calendar_to_jd(2011, 12, 16.0);
  return {
      sample("01_ceres", dates_from(2447800.5, 10.0, 16)),
      sample("04_vesta_named", dates_from(2448200.5, 7.0, 10)),
      sample("06_eros", dates_from(2442413.5, 3.0, 30)),
      sample("16_austin_parabolic", dates_from(2447970.5, 2.5, 25)),
      sample("99942_apophis_2029", dates_from(apophis_approach, 1.0 / 24.0, 9)),
      // Fast comets: an orbit near that of C/1983 H1 (IRAS-Araki-Alcock),
      // which passed 0.03 AU from the Earth (these elements: 0.02 AU, three
      // minutes of arc a minute), through its closest days; and a
      // sungrazer near that of C/2011 W3 (Lovejoy), q = 0.0056 AU, on the
      // hours round its perihelion, where it moves 0.3 AU a day (Gauss's
      // near-parabolic method).
      comet("iras-araki-alcock", 0.991354, 0.990115, 73.2527, 49.1012, 192.8504, {1983, 5, 21.2539},
            dates_from(iras_approach - 2.0, 0.25, 17)),
      comet("lovejoy sungrazer", 0.0055529, 0.9999291, 134.3549, 325.7291, 53.5352,
            {2011, 12, 16.01}, dates_from(lovejoy_perihelion - 0.5, 1.0 / 24.0, 25)),
  };
}

struct NamedModel {
  std::string name;
  RowModel model;
};

std::vector<NamedModel> models() {
  RowModel ut;
  ut.universal_time = true;
  RowModel j2000;
  j2000.to_j2000 = astro::precession_1950_to_j2000();
  RowModel cape_town = j2000;
  cape_town.universal_time = true;
  cape_town.site_fixed = astro::site_earth_fixed({-33.934, 18.477, 20.0});
  // A site alone (its dates in UT, places of 1950.0), near the pole of the
  // Earth's rotation, where the site's turning is least, and on the equator,
  // where it is most.
  RowModel arctic;
  arctic.site_fixed = astro::site_earth_fixed({78.2, 15.6, 500.0});
  RowModel quito;
  quito.site_fixed = astro::site_earth_fixed({-0.2, -78.5, 2850.0});
  return {{"classic", RowModel{}},  {"ut", ut},         {"j2000", j2000},
          {"cape town", cape_town}, {"arctic", arctic}, {"quito", quito}};
}

// The printed row's model of the same options.
driver::RowModel printed_model(const RowModel& model) {
  driver::RowModel printed;
  printed.universal_time = model.universal_time;
  printed.to_j2000 = model.to_j2000;
  printed.site_fixed = model.site_fixed;
  EXPECT_FALSE(model.site.has_value() || model.apparent || model.sky_axes.has_value());
  return printed;
}

// The difference of two angles in degrees, folded into -180..180.
double angle_difference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

// Every value of the complete row is the printed row's own number; the
// place is the one the printed row splits into hours (degrees) and minutes.
TEST(FullRow, CarriesThePrintedRowsValuesOnEveryRow) {
  for (const Sample& s : samples()) {
    const RowObject object = two_body_object(s.elements, s.orbit);
    for (const NamedModel& m : models()) {
      for (const double jd : s.dates) {
        const std::string where = s.name + " " + m.name + " " + std::to_string(jd);
        const FullRow row = full_row(jd, object, m.model);
        const table::EphemerisRow printed =
            driver::compute_observables(jd, s.elements, s.orbit, printed_model(m.model));
        EXPECT_EQ(row.jd, jd) << where;
        EXPECT_EQ(row.delta_au, printed.delta) << where;
        EXPECT_EQ(row.r_au, printed.r) << where;
        EXPECT_EQ(row.elongation_deg, printed.elongation) << where;
        EXPECT_EQ(row.phase_deg, printed.phase_angle) << where;
        ASSERT_TRUE(row.v_mag.has_value()) << where;
        EXPECT_EQ(*row.v_mag, printed.magnitude) << where;
        EXPECT_DOUBLE_EQ(row.delta_km, row.delta_au * 149597870.7) << where;
        // The printed minutes carry at 59.995 (0.005 min) and near the pole
        // hold the rounding's half of the shown digit.
        const double printed_ra_min = printed.ra_hours * 60.0 + printed.ra_minutes;
        const double tolerance =
            printed.ra_precision == table::RaPrecision::hundredths ? 0.0051 : 0.51;
        EXPECT_NEAR(angle_difference(row.ra_deg * 4.0, printed_ra_min) * 1.0, 0.0, tolerance * 4.0)
            << where;
        EXPECT_NEAR(row.dec_deg * 60.0, printed.dec_degrees * 60.0 + printed.dec_minutes, 0.051)
            << where;
        if (m.model.dates_in_ut()) {
          EXPECT_GT(row.jd_et, jd) << where;
        } else {
          EXPECT_EQ(row.jd_et, jd) << where;
        }
      }
    }
  }
}

// The motion from two places of the table, `days` either side of jd: the
// rates in "/min from the change of right ascension (times cos Decl.) and
// of declination.
struct Motion {
  double ra_rate = 0.0;
  double dec_rate = 0.0;
};
Motion motion_of_places(double jd, double days, const RowObject& object, const RowModel& model) {
  const FullRow before = full_row(jd - days, object, model);
  const FullRow after = full_row(jd + days, object, model);
  const FullRow here = full_row(jd, object, model);
  const double minutes = (after.jd - before.jd) * kMinutesPerDay;
  const double d_ra = angle_difference(after.ra_deg, before.ra_deg);
  const double cos_dec = std::cos(here.dec_deg * M_PI / 180.0);
  return Motion{d_ra * 3600.0 * cos_dec / minutes,
                (after.dec_deg - before.dec_deg) * 3600.0 / minutes};
}

// The two differences of step d and 2d combined to cancel the error of the
// second order (Richardson's extrapolation).
Motion extrapolated_motion(double jd, double d, const RowObject& object, const RowModel& model) {
  const Motion one = motion_of_places(jd, d, object, model);
  const Motion two = motion_of_places(jd, 2.0 * d, object, model);
  return Motion{(4.0 * one.ra_rate - two.ra_rate) / 3.0, (4.0 * one.dec_rate - two.dec_rate) / 3.0};
}

// What the rates are checked with: two places a minute either side; near
// the Earth, where even the best such difference strays by 0.01"/min (its
// error at a step that beats the places' own noise), the two differences of
// 30 s and 60 s, extrapolated.
Motion checked_motion(double jd, double delta_au, const RowObject& object, const RowModel& model) {
  constexpr double kSecond = 1.0 / 86400.0;
  if (delta_au < 0.01) return extrapolated_motion(jd, 30.0 * kSecond, object, model);
  return motion_of_places(jd, 60.0 * kSecond, object, model);
}

void expect_motion_of_places(const FullRow& row, const RowObject& object, const RowModel& model,
                             const std::string& where) {
  const Motion m = checked_motion(row.jd, row.delta_au, object, model);
  EXPECT_NEAR(row.ra_rate_arcsec_min, m.ra_rate, 0.01) << where;
  EXPECT_NEAR(row.dec_rate_arcsec_min, m.dec_rate, 0.01) << where;
  EXPECT_NEAR(row.rate_arcsec_min, std::hypot(row.ra_rate_arcsec_min, row.dec_rate_arcsec_min),
              1e-12 * row.rate_arcsec_min)
      << where;
  if (row.rate_arcsec_min > 0.1) {
    ASSERT_TRUE(row.pa_deg.has_value()) << where;
    EXPECT_GE(*row.pa_deg, 0.0) << where;
    EXPECT_LT(*row.pa_deg, 360.0) << where;
    const double pa = std::atan2(m.ra_rate, m.dec_rate) * 180.0 / M_PI;
    const double allowed = std::asin(std::min(1.0, 0.02 / row.rate_arcsec_min)) * 180.0 / M_PI;
    EXPECT_NEAR(angle_difference(*row.pa_deg, pa), 0.0, allowed) << where;
  }
}

TEST(FullRow, RatesAgreeWithTheDifferenceOfTwoPlaces) {
  for (const Sample& s : samples()) {
    const RowObject object = two_body_object(s.elements, s.orbit);
    for (const NamedModel& m : models()) {
      for (const double jd : s.dates) {
        const FullRow row = full_row(jd, object, m.model);
        expect_motion_of_places(row, object, m.model,
                                s.name + " " + m.name + " " + std::to_string(jd));
      }
    }
  }
}

// Random orbits of every kind (ellipses, parabolas, hyperbolas) at random
// dates: the values stay in their ranges, the complete row keeps the printed
// row's numbers and the rates those of the difference of two places.
TEST(FullRow, RandomOrbitsKeepTheirRangesThePrintedValuesAndTheRates) {
  std::mt19937_64 random(2029);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const std::vector<NamedModel> all_models = models();
  int rows = 0;
  for (int k = 0; k < 300; ++k) {
    elements::OrbitElements e;
    e.abs_magnitude = 5.0 + 15.0 * unit(random);
    e.slope = k % 5 == 0 ? 4.0 : 0.05 + 0.4 * unit(random);
    e.orbit.arg_perihelion = 360.0 * unit(random);
    e.orbit.node = 360.0 * unit(random);
    e.orbit.inclination = 180.0 * unit(random);
    e.orbit.q = 0.3 + 4.0 * unit(random);
    const int kind = k % 3;
    e.orbit.e = kind == 0 ? 0.95 * unit(random) : kind == 1 ? 1.0 : 1.0 + 0.5 * unit(random);
    e.orbit.perihelion = {1990, 1 + k % 12, 1.0 + 27.0 * unit(random)};
    const astro::OrbitGeometry orbit = astro::orbit_geometry(e.orbit);
    const RowObject object = two_body_object(e, orbit);
    const double jd = time::calendar_to_jd(1990, 6, 1.0) + 400.0 * (unit(random) - 0.5);
    const NamedModel& m = all_models[static_cast<std::size_t>(k) % all_models.size()];
    const std::string where = "orbit " + std::to_string(k) + " " + m.name;
    FullRow row;
    const auto end = testing::run_end_of([&] { row = full_row(jd, object, m.model); });
    if (end) continue;  // a hyperbola far out may overflow; the printed row fails alike
    ++rows;
    EXPECT_GE(row.ra_deg, 0.0) << where;
    EXPECT_LT(row.ra_deg, 360.0) << where;
    EXPECT_LE(std::fabs(row.dec_deg), 90.0) << where;
    EXPECT_GE(row.elongation_deg, 0.0) << where;
    EXPECT_LE(row.elongation_deg, 180.0) << where;
    EXPECT_GE(row.phase_deg, 0.0) << where;
    EXPECT_LE(row.phase_deg, 180.0) << where;
    const table::EphemerisRow printed =
        driver::compute_observables(jd, e, orbit, printed_model(m.model));
    EXPECT_EQ(row.delta_au, printed.delta) << where;
    EXPECT_EQ(row.elongation_deg, printed.elongation) << where;
    if (row.v_mag) {
      EXPECT_EQ(*row.v_mag, printed.magnitude) << where;
    }
    expect_motion_of_places(row, object, m.model, where);
  }
  EXPECT_GT(rows, 250);
}

// An object that never comes within 0.2 AU of the Earth takes the Earth's
// velocity of the main terms: Ceres (q = 2.55 AU) does, Eros (q = 1.13 AU)
// does not; its motion stays within 0.002"/min of that with the full
// velocity (the same object with no least distance known).
TEST(FullRow, AnObjectThatNeverComesNearTakesTheMainTermsOfTheEarthsVelocity) {
  for (const Sample& s : samples()) {
    const RowObject object = two_body_object(s.elements, s.orbit);
    EXPECT_EQ(object.least_distance_au, std::max(0.0, s.elements.orbit.q - 1.02)) << s.name;
    RowObject full = object;
    full.least_distance_au = 0.0;
    for (const NamedModel& m : models()) {
      for (const double jd : s.dates) {
        const std::string where = s.name + " " + m.name + " " + std::to_string(jd);
        const FullRow row = full_row(jd, object, m.model);
        const FullRow other = full_row(jd, full, m.model);
        EXPECT_EQ(row.ra_deg, other.ra_deg) << where;
        EXPECT_NEAR(row.ra_rate_arcsec_min, other.ra_rate_arcsec_min, 0.002) << where;
        EXPECT_NEAR(row.dec_rate_arcsec_min, other.dec_rate_arcsec_min, 0.002) << where;
        if (object.least_distance_au < 0.2) {
          EXPECT_EQ(row.ra_rate_arcsec_min, other.ra_rate_arcsec_min) << where;
        }
      }
    }
  }
}

// The object of two-body motion without its velocity: the motion from the
// difference of places, as an object with an Earth of its own takes it.
RowObject by_places(const Sample& s) {
  RowObject object = two_body_object(s.elements, s.orbit);
  object.velocity_at = nullptr;
  return object;
}

// The two ways to the motion, the derivative from the velocities and the
// difference of places either side, agree to 0.002"/min on every sample
// (the near Apophis and the fast comets among them) under every model.
TEST(FullRow, TheMotionFromTheVelocitiesIsTheDifferenceOfThePlaces) {
  for (const Sample& s : samples()) {
    const RowObject derived = two_body_object(s.elements, s.orbit);
    const RowObject differenced = by_places(s);
    for (const NamedModel& m : models()) {
      for (const double jd : s.dates) {
        const std::string where = s.name + " " + m.name + " " + std::to_string(jd);
        const FullRow row = full_row(jd, derived, m.model);
        const FullRow other = full_row(jd, differenced, m.model);
        EXPECT_EQ(row.ra_deg, other.ra_deg) << where;
        EXPECT_EQ(row.delta_au, other.delta_au) << where;
        EXPECT_NEAR(row.ra_rate_arcsec_min, other.ra_rate_arcsec_min, 0.002) << where;
        EXPECT_NEAR(row.dec_rate_arcsec_min, other.dec_rate_arcsec_min, 0.002) << where;
      }
    }
  }
}

// The samples pass where their motion is fastest: the comet within 0.03 AU
// of the Earth, moving more than 100"/min; Apophis within 0.0003 AU, more
// than 1000"/min from Quito; the sungrazer within 0.007 AU of the Sun.
TEST(FullRow, TheFastSamplesAreFast) {
  RowModel quito;
  for (const NamedModel& m : models()) {
    if (m.name == "quito") quito = m.model;
  }
  ASSERT_TRUE(quito.site_fixed.has_value());
  double fastest_comet = 0.0;
  double nearest_comet = 1.0;
  double fastest_apophis = 0.0;
  double nearest_sungrazer = 1.0;
  for (const Sample& s : samples()) {
    const RowObject object = two_body_object(s.elements, s.orbit);
    for (const double jd : s.dates) {
      if (s.name == "iras-araki-alcock") {
        const FullRow row = full_row(jd, object, RowModel{});
        fastest_comet = std::max(fastest_comet, row.rate_arcsec_min);
        nearest_comet = std::min(nearest_comet, row.delta_au);
      } else if (s.name == "99942_apophis_2029") {
        fastest_apophis = std::max(fastest_apophis, full_row(jd, object, quito).rate_arcsec_min);
      } else if (s.name == "lovejoy sungrazer") {
        nearest_sungrazer = std::min(nearest_sungrazer, full_row(jd, object, RowModel{}).r_au);
      }
    }
  }
  EXPECT_GT(fastest_comet, 100.0);
  EXPECT_LT(nearest_comet, 0.03);
  EXPECT_GT(fastest_apophis, 1000.0);
  EXPECT_LT(nearest_sungrazer, 0.007);
}

// The step of the difference: the rates of the places either side stay
// within 0.002"/min of the same difference at half the step, through
// Apophis's approach as for Ceres, geocentric and from the sites: the step
// lies where neither the difference's error nor the places' noise shows.
TEST(FullRow, TheDifferencesStepLiesWhereTheRatesDoNotDependOnIt) {
  struct StepCase {
    double delta_au;
    double r_au;
    double step;
  };
  for (const StepCase c :
       {StepCase{30.0, 30.0, 0x1p-7}, StepCase{0.001, 1.0, 0x1p-7}, StepCase{0.0003, 1.0, 0x1p-9},
        StepCase{0.00026, 1.0, 0x1p-9}, StepCase{1e-9, 1.0, 0x1p-20}, StepCase{0.0, 1.0, 0x1p-20},
        StepCase{1.0, 0.1, 0x1p-7}, StepCase{1.0, 0.0056, 0x1p-10}, StepCase{1.0, 0.0, 0x1p-20}}) {
    EXPECT_EQ(rate_step_days(c.delta_au, c.r_au), c.step) << c.delta_au << " " << c.r_au;
  }
  for (const Sample& s : samples()) {
    if (s.name != "99942_apophis_2029" && s.name != "01_ceres" && s.name != "lovejoy sungrazer") {
      continue;
    }
    const RowObject object = by_places(s);
    for (const NamedModel& m : models()) {
      for (const double jd : s.dates) {
        const FullRow row = full_row(jd, object, m.model);
        const double h = rate_step_days(row.delta_au, row.r_au);
        const std::string where = s.name + " " + m.name + " " + std::to_string(jd);
        const Motion half = extrapolated_motion(jd, h / 2.0, object, m.model);
        EXPECT_NEAR(row.ra_rate_arcsec_min, half.ra_rate, 0.002) << where;
        EXPECT_NEAR(row.dec_rate_arcsec_min, half.dec_rate, 0.002) << where;
      }
    }
  }
}

// A place given by the caller: the Sun 1 AU along x, the object fixed 0.1
// AU away at an elongation of 10 degrees, so that the phase angle is 169
// degrees and the object does not move.
RowObject fixed_object(double slope) {
  RowObject object;
  object.abs_magnitude = 10.0;
  object.slope = slope;
  object.place_at = [](double, const astro::Vector3& sun, const astro::Vector3& observer) {
    const double elongation = 10.0 * M_PI / 180.0;
    astro::ObservedPlace place;
    place.sun = astro::Vector3{1.0, 0.0, 0.0};
    place.object = astro::Vector3{0.1 * std::cos(elongation), 0.1 * std::sin(elongation), 0.0};
    place.delta = 0.1;
    place.r = std::sqrt(1.01 - 0.2 * std::cos(elongation));
    static_cast<void>(sun);
    static_cast<void>(observer);
    return place;
  };
  return object;
}

TEST(FullRow, NoMagnitudeWhereTheLawGivesNoneAndNoPositionAngleWithoutMotion) {
  const FullRow bright = full_row(2447800.5, fixed_object(0.15), RowModel{});
  EXPECT_NEAR(bright.phase_deg, 168.9, 0.1);
  ASSERT_TRUE(bright.v_mag.has_value());
  EXPECT_GT(*bright.v_mag, 10.0);
  EXPECT_EQ(bright.rate_arcsec_min, 0.0);
  EXPECT_FALSE(bright.pa_deg.has_value());

  // G = 1.5: the (H, G) law's sum is negative beyond 147 degrees.
  const FullRow none = full_row(2447800.5, fixed_object(1.5), RowModel{});
  EXPECT_FALSE(none.v_mag.has_value());
  EXPECT_EQ(none.delta_au, 0.1);
  EXPECT_NEAR(none.elongation_deg, 10.0, 1e-9);
  // The printed row has no such way out: that date ends its run.
  EXPECT_TRUE(testing::run_end_of([] {
                astro::visual_magnitude(0.1, std::sqrt(1.01 - 0.2 * std::cos(10.0 * M_PI / 180.0)),
                                        10.0, 1.5, 168.9);
              }).has_value());
}

TEST(FullRow, AZeroDistanceEndsTheRowWithTheArithmeticReport) {
  RowObject object = fixed_object(0.15);
  object.place_at = [](double, const astro::Vector3&, const astro::Vector3&) {
    astro::ObservedPlace place;
    place.sun = astro::Vector3{1.0, 0.0, 0.0};
    place.r = 1.0;
    return place;
  };
  const std::optional<ends::RunEnd> end =
      testing::run_end_of([&] { full_row(2447800.5, object, RowModel{}); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->kind, ends::EndKind::error_report);
}

}  // namespace
}  // namespace mpeph::rows
