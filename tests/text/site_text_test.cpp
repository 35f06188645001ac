/*
 * Checks the text form of an observing site, latitude, longitude and height separated by commas,
 * in both directions. parse_site is tested on its limits and on malformed text, then site_text is
 * compared with fixed strings and its output is given back to parse_site. Writing rounds, so the
 * way back is checked within half a unit of the last decimal.
 */
#include "text/site_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mpeph::text {
namespace {

using astro::Site;

TEST(SiteText, LatitudeLongitudeAndTheOptionalHeight) {
  struct Case {
    const char* text;
    Site site;
  };
  // A missing height reads as 0. Longitude may run east past 180 and is kept as written: 359.99
  // does not become -0.01.
  for (const Case& c : std::vector<Case>{{"52.5,13.4", {52.5, 13.4, 0.0}},
                                         {"-33.934,18.477,1798", {-33.934, 18.477, 1798.0}},
                                         {"19.8207,-155.468,4205", {19.8207, -155.468, 4205.0}},
                                         {"+45,+7.5,-20.5", {45.0, 7.5, -20.5}},
                                         {"90,0", {90.0, 0.0, 0.0}},
                                         {"-90,359.99", {-90.0, 359.99, 0.0}},
                                         {"0,-180,100000", {0.0, -180.0, 100000.0}}}) {
    const std::optional<Site> site = parse_site(c.text);
    ASSERT_TRUE(site.has_value()) << c.text;
    EXPECT_EQ(site->latitude_deg, c.site.latitude_deg) << c.text;
    EXPECT_EQ(site->longitude_deg, c.site.longitude_deg) << c.text;
    EXPECT_EQ(site->height_m, c.site.height_m) << c.text;
  }
  // Besides values out of range, this refuses a blank after the comma, an empty part, a fourth
  // part, a unit, an exponent, nan and inf.
  for (const char* text :
       {"",       "52.5",         "52.5,",      ",13.4",    "52.5,13.4,", "52.5,13.4,10,1",
        "90.1,0", "-91,0",        "0,360.5",    "0,-180.5", "0,0,100001", "0,0,-1001",
        "a,b",    "52.5;13.4",    "52.5, 13.4", "1e1,0",    "nan,0",      "0,inf",
        "--1,0",  "52.5,13.4,10m"}) {
    EXPECT_FALSE(parse_site(text).has_value()) << text;
  }
}

// The site written as it is read: short where the site is, to a centimetre
// where it is long, and read back to within that.
TEST(SiteText, WrittenAsItIsRead) {
  struct Case {
    Site site;
    const char* text;
  };
  // Angles are rounded to 7 decimals and heights to 2, and zeros at the end are dropped. A value
  // that rounds to zero loses its minus, as -0.001 does. Rounding may reach a limit, as
  // -89.99999999 does with -90, and parse_site must still accept the result.
  for (const Case& c :
       std::vector<Case>{{{52.5, 13.4, 40.0}, "52.5,13.4,40"},
                         {{-33.934, 18.477, 0.0}, "-33.934,18.477,0"},
                         {{-0.0, 359.99, -0.001}, "0,359.99,0"},
                         {{19.82138888888889, -155.47166666666666, 4205.123456},
                          "19.8213889,-155.4716667,4205.12"},
                         {{-89.99999999, -179.99999999, -999.999}, "-90,-180,-1000"},
                         {{90.0, 0.0, 100000.0}, "90,0,100000"}}) {
    const std::string text = site_text(c.site);
    EXPECT_EQ(text, c.text);
    const std::optional<Site> back = parse_site(text);
    ASSERT_TRUE(back.has_value()) << text;
    // 5e-8 degrees is half of the seventh decimal, about half a centimetre on the ground.
    EXPECT_NEAR(back->latitude_deg, c.site.latitude_deg, 5e-8) << text;
    EXPECT_NEAR(back->longitude_deg, c.site.longitude_deg, 5e-8) << text;
    EXPECT_NEAR(back->height_m, c.site.height_m, 5e-3) << text;
  }
}

}  // namespace
}  // namespace mpeph::text
