/*
 * Tests the search for crossings, spans and transits over functions of time, and the night built
 * on it. The first tests use made-up sine waves and hour angles whose crossings are known in
 * closed form, so the numeric search can be held to a hundredth of a second. Later ones run
 * night_after on a made-up Sun that counts its calls, then on the real Sun at sites from Greenwich
 * to the polar regions. Times are in days throughout, altitudes in degrees.
 */
#include "sky/night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "time/calendar.h"

namespace mpeph::sky {
namespace {

// One second in days, the unit of the searches' times.
constexpr double kSecond = 1.0 / 86400.0;

// A made-up altitude: 40 sin(2 pi t) degrees, t in days; it crosses 10 at
// t = asin(1/4) / (2 pi) rising and at 1/2 - that setting.
double wave(double t) { return 40.0 * std::sin(2.0 * M_PI * t); }
// About 0.0402 days, which puts the setting at 0.5 - 0.0402 = 0.4598.
const double kRise = std::asin(0.25) / (2.0 * M_PI);

TEST(NightSearch, CrossingsOfALevelWithinTheirTolerance) {
  const auto found = crossings(wave, 10.0, 0.0, 1.0, kBodyScanDays);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(found[0].upward);
  EXPECT_NEAR(found[0].jd_ut, kRise, 0.01 * kSecond);
  EXPECT_FALSE(found[1].upward);
  EXPECT_NEAR(found[1].jd_ut, 0.5 - kRise, 0.01 * kSecond);
  // A level never reached, and a span that ends on no step of the scan.
  EXPECT_TRUE(crossings(wave, 45.0, 0.0, 1.0, kBodyScanDays).empty());
  // The rising at 0.0402 lies before this span, so only the setting at 0.4598 is left, shortly
  // before the end.
  const auto partial = crossings(wave, 10.0, 0.2, 0.4721, kBodyScanDays);
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_NEAR(partial[0].jd_ut, 0.5 - kRise, 0.01 * kSecond);
}

TEST(NightSearch, SpansAboveALevelAndTheirCommonParts) {
  struct Case {
    const char* what;
    double start;
    double end;
    std::size_t spans;
    double first_start;
    double last_end;
  };
  // A span already above the level at the start, or still above it at the end, is cut at the limit
  // of the search: at 0.3 the wave stands at about 38, so that span ends at 0.3 and not at the
  // setting.
  const Case cases[] = {
      {"a whole day", 0.0, 1.0, 1, kRise, 0.5 - kRise},
      {"starting above", 0.25, 1.0, 1, 0.25, 0.5 - kRise},
      {"ending above", -0.5, 0.3, 1, kRise, 0.3},
      {"two days", 0.0, 2.0, 2, kRise, 1.5 - kRise},
      {"never above", 0.6, 0.9, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto spans = spans_above(wave, 10.0, c.start, c.end, kBodyScanDays);
    ASSERT_EQ(spans.size(), c.spans);
    // The case that is never above ends here, since front and back need a non-empty vector.
    if (spans.empty()) continue;
    EXPECT_NEAR(spans.front().start, c.first_start, 0.01 * kSecond);
    EXPECT_NEAR(spans.back().end, c.last_end, 0.01 * kSecond);
  }
  const std::vector<Interval> a{{0.0, 1.0}, {2.0, 3.0}};
  const std::vector<Interval> b{{0.5, 2.5}, {2.8, 4.0}};
  // The span 0.5 to 2.5 overlaps both spans of a, and 2.0 to 3.0 overlaps both of b, so neither
  // list can move on after a single match. The ends are compared exactly because they are ends of
  // the input spans.
  const auto both = common_spans(a, b);
  ASSERT_EQ(both.size(), 3u);
  EXPECT_EQ(both[0].start, 0.5);
  EXPECT_EQ(both[0].end, 1.0);
  EXPECT_EQ(both[1].start, 2.0);
  EXPECT_EQ(both[1].end, 2.5);
  EXPECT_EQ(both[2].start, 2.8);
  EXPECT_EQ(both[2].end, 3.0);
  EXPECT_TRUE(common_spans(a, {}).empty());
  // Spans that only touch, here at 1.0, have no common part: no span of zero length comes back.
  EXPECT_TRUE(common_spans({{0.0, 1.0}}, {{1.0, 2.0}}).empty());
}

TEST(NightSearch, TransitsAreTheUpperCulminationsOnly) {
  // An hour angle that runs through a day and a half: -12 h at t = 0.
  const auto hour_angle = [](double t) { return std::remainder(24.0 * t - 12.0, 24.0); };
  // The angle passes zero at 0.5 and 1.5. Just after 1.0 it jumps from +12 to -12 h, a change of
  // sign that is the lower culmination and must not be reported.
  const auto found = transits(hour_angle, 0.0, 1.6, kBodyScanDays);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[0], 0.5, 0.01 * kSecond);
  EXPECT_NEAR(found[1], 1.5, 0.01 * kSecond);
}

TEST(NightSearch, RememberedComputesEachInstantOnce) {
  int calls = 0;
  bool fail = true;
  // The count goes up before the throw, so a failed attempt is counted too: two instants, one
  // failure and its repeat make the 4 at the end.
  const FunctionOfTime f = remembered([&](double t) {
    ++calls;
    if (t < 0.0 && fail) throw std::runtime_error("interrupted");
    return wave(t);
  });
  EXPECT_EQ(f(0.1), wave(0.1));
  EXPECT_EQ(f(0.2), wave(0.2));
  EXPECT_EQ(f(0.1), wave(0.1));
  EXPECT_EQ(calls, 2);
  // A value that could not be computed is not remembered: asked again, it
  // is computed again.
  EXPECT_THROW(f(-0.1), std::runtime_error);
  fail = false;
  EXPECT_EQ(f(-0.1), wave(-0.1));
  EXPECT_EQ(calls, 4);
}

TEST(Night, TheSunOfEachInstantIsComputedOnce) {
  // A made-up Sun setting at 0.25 and rising at 0.75 days after noon: the
  // searches for its setting, its rising and the dark share their instants.
  std::map<double, int> asked;
  const auto sun = [&asked](double t) {
    ++asked[t];
    return -40.0 * std::sin(2.0 * M_PI * (t - 0.25));
  };
  // The Sun is at -0.8 where the sine is 0.02, about 0.0032 days after 0.25 and before 0.75. It is
  // below -12 from about 0.298 to 0.702, the one dark span.
  const Night night = night_after(sun, 0.0, -0.8, -12.0);
  EXPECT_EQ(night.kind, Night::Kind::ordinary);
  EXPECT_NEAR(night.start, 0.25 + std::asin(0.02) / (2.0 * M_PI), 0.01 * kSecond);
  ASSERT_TRUE(night.sun_rises);
  EXPECT_NEAR(night.end, 0.75 - std::asin(0.02) / (2.0 * M_PI), 0.01 * kSecond);
  ASSERT_EQ(night.dark.size(), 1u);
  // The map is keyed by the exact double, so instants differing by a rounding error would count as
  // separate ones.
  for (const auto& [t, times] : asked) EXPECT_EQ(times, 1) << "t = " << t;
  // The searches end at what they look for: nothing after the rising.
  EXPECT_LE(asked.rbegin()->first, night.end + kSunScanDays);
}

TEST(NightSearch, HorizonRefractionScalesWithTheAir) {
  // 34 arcminutes at 1010 hPa and 10 C, in proportion to the pressure and inversely to the
  // absolute temperature: half the pressure gives 17 arcminutes, and -10 C multiplies by 283 /
  // 263.
  EXPECT_DOUBLE_EQ(horizon_refraction_deg(Atmosphere{1010.0, 10.0}), 34.0 / 60.0);
  EXPECT_NEAR(horizon_refraction_deg(Atmosphere{505.0, 10.0}), 17.0 / 60.0, 1e-12);
  EXPECT_NEAR(horizon_refraction_deg(Atmosphere{1010.0, -10.0}), 34.0 / 60.0 * 283.0 / 263.0,
              1e-12);
  EXPECT_EQ(horizon_refraction_deg(Atmosphere{0.0, 10.0}), 0.0);
}

TEST(NightSearch, LocalMeanNoonByLongitude) {
  const double day = 2460595.5;
  EXPECT_DOUBLE_EQ(local_mean_noon(day, 0.0), day + 0.5);
  // East longitude brings noon forward by longitude / 360 of a day, 1/24 for 15 degrees. 350 must
  // count as -10, or noon would fall a day earlier; 180 stays +180 and gives the start of the day.
  EXPECT_NEAR(local_mean_noon(day, 15.0), day + 0.5 - 1.0 / 24.0, 1e-12);
  EXPECT_NEAR(local_mean_noon(day, -90.0), day + 0.75, 1e-12);
  EXPECT_NEAR(local_mean_noon(day, 350.0), local_mean_noon(day, -10.0), 1e-12);
  EXPECT_NEAR(local_mean_noon(day, 180.0), day, 1e-12);
}

// The Sun's horizon with the standard air at sea level.
const double kSunHorizon = -(34.0 / 60.0 + kSunSemidiameterDeg);

struct NightCase {
  const char* what;
  Site site;
  int year;
  int month;
  int day;
  Twilight twilight;
  Night::Kind kind;
  bool sun_rises;
  std::size_t dark_spans;
};

// The noon Sun at -11.7 separates the two midwinter rows at Longyearbyen: it is above nautical
// twilight's limit for a while around noon, but below the civil one all day. At Greenwich the
// midnight Sun near -15.1 gives a nautical dark span and no astronomical one.
const NightCase kNights[] = {
    {"Longyearbyen, midsummer",
     {78.2232, 15.6469, 10.0},
     2025,
     6,
     21,
     Twilight::nautical,
     Night::Kind::polar_day,
     true,
     0},
    {"Longyearbyen, midwinter, the Sun at -11.7 at noon",
     {78.2232, 15.6469, 10.0},
     2025,
     12,
     21,
     Twilight::nautical,
     Night::Kind::polar_night,
     false,
     1},
    {"Longyearbyen, midwinter, civil",
     {78.2232, 15.6469, 10.0},
     2025,
     12,
     21,
     Twilight::civil,
     Night::Kind::polar_night,
     false,
     1},
    {"McMurdo, June",
     {-77.846, 166.676, 10.0},
     2025,
     6,
     21,
     Twilight::nautical,
     Night::Kind::polar_night,
     false,
     1},
    {"McMurdo, December",
     {-77.846, 166.676, 10.0},
     2025,
     12,
     21,
     Twilight::nautical,
     Night::Kind::polar_day,
     true,
     0},
    {"Greenwich, midsummer: never astronomically dark",
     {51.4779, 0.0, 46.0},
     2025,
     6,
     21,
     Twilight::astronomical,
     Night::Kind::ordinary,
     true,
     0},
    {"Greenwich, midsummer, nautical",
     {51.4779, 0.0, 46.0},
     2025,
     6,
     21,
     Twilight::nautical,
     Night::Kind::ordinary,
     true,
     1},
    {"Tromso, a white night: sets, never below -6",
     {69.6492, 18.9553, 10.0},
     2025,
     5,
     12,
     Twilight::civil,
     Night::Kind::ordinary,
     true,
     0},
    {"La Palma, October",
     {28.7606, -17.8816, 2326.0},
     2024,
     10,
     12,
     Twilight::nautical,
     Night::Kind::ordinary,
     true,
     1},
};

TEST(Night, PolarAndOrdinaryNights) {
  for (const NightCase& c : kNights) {
    SCOPED_TRACE(c.what);
    const double day_start = time::calendar_to_jd(c.year, c.month, c.day);
    const double noon = local_mean_noon(day_start, c.site.longitude_deg);
    const FunctionOfTime sun = sun_altitude_at(c.site);
    const Night night = night_after(sun, noon, kSunHorizon, twilight_altitude_deg(c.twilight));
    EXPECT_EQ(night.kind, c.kind);
    EXPECT_EQ(night.noon, noon);
    // A polar day is checked for its kind and noon only; the row's sun_rises and dark_spans are
    // not compared.
    if (c.kind == Night::Kind::polar_day) continue;
    EXPECT_EQ(night.sun_rises, c.sun_rises);
    ASSERT_EQ(night.dark.size(), c.dark_spans);
    if (c.kind == Night::Kind::polar_night) {
      // With no setting or rising to bound it, a polar night runs from noon to noon.
      EXPECT_EQ(night.start, noon);
      EXPECT_EQ(night.end, noon + 1.0);
      EXPECT_LT(sun(noon + 0.5), kSunHorizon);
    } else {
      EXPECT_GT(night.start, noon);
      EXPECT_LT(night.end, noon + 1.0);
      // The Sun's altitude changes by at most about 15 degrees an hour, so 0.001 degrees is
      // roughly a quarter of a second or more.
      EXPECT_NEAR(sun(night.start), kSunHorizon, 0.001);
      EXPECT_NEAR(sun(night.end), kSunHorizon, 0.001);
      // About 14 minutes to either side, to show that the Sun is going down at the start.
      EXPECT_GT(sun(night.start - 0.01), kSunHorizon);
      EXPECT_LT(sun(night.start + 0.01), kSunHorizon);
    }
    for (const Interval& dark : night.dark) {
      EXPECT_GE(dark.start, night.start);
      EXPECT_LE(dark.end, night.end);
      EXPECT_LT(sun((dark.start + dark.end) / 2.0), twilight_altitude_deg(c.twilight));
    }
  }
}

TEST(Night, TheSunAtMidnightAndNoonFollowsTheLatitude) {
  // At the solstice the Sun culminates near 90 - latitude + 23.44 and is
  // lowest near -(90 - latitude - 23.44): Greenwich's midnight Sun at about
  // -15.1 degrees, Longyearbyen's noon at -11.7.
  const Site greenwich{51.4779, 0.0, 46.0};
  const double june = time::calendar_to_jd(2025, 6, 21);
  // Day start plus one is 0h UT of 22 June, which is midnight at longitude 0.
  EXPECT_NEAR(sun_altitude_at(greenwich)(june + 1.0), -(90.0 - 51.4779 - 23.44), 0.2);
  const Site svalbard{78.2232, 15.6469, 10.0};
  const double december = time::calendar_to_jd(2025, 12, 21);
  EXPECT_NEAR(sun_altitude_at(svalbard)(local_mean_noon(december, 15.6469)), 90.0 - 78.2232 - 23.44,
              0.3);
}

}  // namespace
}  // namespace mpeph::sky
