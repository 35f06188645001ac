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
  for (const char* text :
       {"",       "52.5",         "52.5,",      ",13.4",    "52.5,13.4,", "52.5,13.4,10,1",
        "90.1,0", "-91,0",        "0,360.5",    "0,-180.5", "0,0,100001", "0,0,-1001",
        "a,b",    "52.5;13.4",    "52.5, 13.4", "1e1,0",    "nan,0",      "0,inf",
        "--1,0",  "52.5,13.4,10m"}) {
    EXPECT_FALSE(parse_site(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace mpeph::text
