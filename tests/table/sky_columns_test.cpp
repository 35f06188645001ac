/*
 * Checks the text of the sky columns, which continue a table row from column 76 on. A SkyValues
 * goes through sky_columns_text, and the result is cut by the spans from sky_span and compared
 * field by field, so a wrong span or a wrong width shows as shifted text. Further cases cover
 * values that round across an edge of azimuth, hour angle or clock time.
 */
#include "table/sky_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "table/table.h"

namespace mpeph::table {
namespace {

// A row's text from column 76 on: the columns counted from 1.
std::string field(const std::string& after, SkyField f) {
  // The span counts columns of the whole printed line, but the text passed in begins after column
  // kPrintColumns (75), so column 76 becomes index 76 - 75 - 1 = 0.
  const SkySpan span = sky_span(f);
  return after.substr(span.first - kPrintColumns - 1, span.last - span.first + 1);
}

TEST(SkyColumns, EachValueStandsUnderItsHeaderWord) {
  SkyValues sky;
  sky.jd = 2460596.5 + (20.0 * 60.0 + 9.6) / 1440.0;  // 20:09:36 UT rounds to 20:10
  // -54.25 is exact in binary, a true tie at one decimal; the expected -54.3 fixes rounding away
  // from zero, where rounding to even would give -54.2.
  sky.altitude_deg = -54.25;
  sky.azimuth_deg = 7.5;
  sky.hour_angle_hours = -11.864;
  sky.sun_altitude_deg = -18.04;
  sky.moon_altitude_deg = 38.2;
  sky.moon_distance_deg = 105.14;
  sky.moon_illuminated = 0.7249;
  const std::string text = sky_columns_text(sky);
  ASSERT_EQ(text.size(), kSkyHeader.size());
  EXPECT_EQ(field(text, SkyField::time), "20:10");
  EXPECT_EQ(field(text, SkyField::altitude), "  -54.3");
  EXPECT_EQ(field(text, SkyField::azimuth), "    7.5");
  EXPECT_EQ(field(text, SkyField::hour_angle), " -11.86");
  // No airmass was set above; the field must still fill its seven columns with blanks, or the
  // sun's altitude would shift left.
  EXPECT_EQ(field(text, SkyField::airmass), "       ");
  EXPECT_EQ(field(text, SkyField::sun), "  -18.0");
  EXPECT_EQ(field(text, SkyField::moon), "   38.2");
  EXPECT_EQ(field(text, SkyField::moon_distance), "  105.1");
  EXPECT_EQ(field(text, SkyField::moon_illuminated), "  0.72");
  // Each header word ends in the last column of its field.
  const std::string header(kSkyHeader);
  for (const SkyField f : {SkyField::time, SkyField::altitude, SkyField::azimuth,
                           SkyField::hour_angle, SkyField::airmass, SkyField::sun, SkyField::moon,
                           SkyField::moon_distance, SkyField::moon_illuminated}) {
    const std::string under = field(header, f);
    EXPECT_NE(under.back(), ' ') << under;
  }
}

TEST(SkyColumns, RoundingEdges) {
  struct Case {
    const char* what;
    double azimuth;
    double hour_angle;
    double airmass;
    std::string azimuth_text;
    std::string hour_angle_text;
    std::string airmass_text;
  };
  // The wrap to north has to follow the rounding: 359.97 becomes 360.0 and then 0.0, while 359.94
  // stays 359.9. In the same way -0.004 loses its sign because it rounds to zero.
  const Case cases[] = {
      {"an azimuth that rounds to 360 is north", 359.97, -0.004, 1.0, "    0.0", "   0.00",
       "   1.00"},
      {"just below 360 keeps its digits", 359.94, 0.004, 37.92, "  359.9", "   0.00", "  37.92"},
      {"no minus zero", 0.01, -0.0049, 2.006, "    0.0", "   0.00", "   2.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkyValues sky;
    sky.azimuth_deg = c.azimuth;
    sky.hour_angle_hours = c.hour_angle;
    sky.airmass = c.airmass;
    const std::string text = sky_columns_text(sky);
    EXPECT_EQ(field(text, SkyField::azimuth), c.azimuth_text);
    EXPECT_EQ(field(text, SkyField::hour_angle), c.hour_angle_text);
    EXPECT_EQ(field(text, SkyField::airmass), c.airmass_text);
  }
}

TEST(SkyColumns, ClockTimeRoundsToTheMinute) {
  const double midnight = 2460596.5;
  EXPECT_EQ(clock_time(midnight), "00:00");
  // The cases stand 0.1 s on either side of the half minute, far more than the step of a double at
  // this Julian Date, about 40 microseconds.
  EXPECT_EQ(clock_time(midnight + 29.9 / 86400.0), "00:00");
  EXPECT_EQ(clock_time(midnight + 30.1 / 86400.0), "00:01");
  EXPECT_EQ(clock_time(midnight - 20.0 / 86400.0), "00:00");  // 23:59:40 rounds to 24:00
  EXPECT_EQ(clock_time(midnight + 0.5), "12:00");
  EXPECT_EQ(clock_time(midnight + 1439.0 / 1440.0), "23:59");
}

}  // namespace
}  // namespace mpeph::table
