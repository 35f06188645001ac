// The picture of a night's table: mpeph --night read back with its sky
// columns and its lines, drawn, rendered and looked at pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "chart/night.h"
#include "chart/table.h"
#include "chart_support.h"
#include "png.h"
#include "support/run_mpeph.h"

namespace mpeph::chart {
namespace {

using testing::ProcessResult;
using testing::ScratchFolder;

// Ceres on 1989 December 20 at La Palma: near opposition, high all night.
std::string ceres_night() {
  // Runs the program with no answers on standard prompts, only the orbit sample and the night's
  // arguments. Each caller starts a run of its own, so no test depends on another's table.
  const mpeph::testing::RunOutput out = mpeph::testing::run_mpeph(
      {.els_in = mpeph::testing::sample_file("01_ceres"),
       .answers = "",
       .arguments = {"--night", "1989-12-20", "--site", "28.7606,-17.8816,2326"}});
  // EXPECT records a failure without stopping: the text is returned anyway, empty when the run
  // wrote none, and the caller goes on with it.
  EXPECT_EQ(out.exit_status, 0) << out.error_stream;
  return out.eph_out.value_or("");
}

// Unwraps the reader's result. A refused table becomes a recorded failure with its line and
// message, and an empty Table is returned, so callers assert on the rows or the night before they
// look inside.
Table read(const std::string& text) {
  auto table = read_table(text);
  if (const auto* e = std::get_if<TableError>(&table)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return {};
  }
  return std::get<Table>(table);
}

// The time axis runs between whole hours: from the one at or before the first row to the one at or
// after the last. With rows from 19:10 to 05:50 it spans 19:00 to 06:00, and 00:30 stands halfway,
// 5.5 hours of 11. The first and last rows must exist and have their sky values.
double x_of(const Table& table, double jd) {
  const double t0 = std::floor(table.rows.front().sky->jd * 24.0 + 1e-9) / 24.0;
  const double t1 = std::ceil(table.rows.back().sky->jd * 24.0 - 1e-9) / 24.0;
  return kNightArea.left + (jd - t0) / (t1 - t0) * kNightArea.width;
}

// Altitude is linear with the zenith on the top edge and the horizon on the bottom one: 60 degrees
// lies a third of the way down, 30 degrees two thirds.
double y_of(double altitude) {
  return kNightArea.top + (90.0 - altitude) / 90.0 * kNightArea.height;
}

// Takes "#rrggbb" with lower-case digits and skips the first character: "1a" gives 1 * 16 + 10 =
// 26. An upper-case letter would give a negative nibble, and the length is not checked.
testing::Rgb rgb_of(const char* hex) {
  const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  return {nibble(hex[1]) * 16 + nibble(hex[2]), nibble(hex[3]) * 16 + nibble(hex[4]),
          nibble(hex[5]) * 16 + nibble(hex[6])};
}

// Each channel is held to the tolerance by itself: at 6, (100, 100, 100) matches (106, 94, 106)
// but not (107, 100, 100).
bool near_colour(const testing::Rgb& a, const testing::Rgb& b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST(NightPicture, TheTableReadsBackWithItsSkyAndItsNight) {
  const Table table = read(ceres_night());
  ASSERT_FALSE(table.rows.empty());
  EXPECT_TRUE(table.sky_columns);
  ASSERT_TRUE(table.night.has_value());
  EXPECT_EQ(table.night->date, "1989-12-20");
  EXPECT_NEAR(table.night->site.latitude_deg, 28.7606, 1e-9);
  EXPECT_NEAR(table.night->site.longitude_deg, -17.8816, 1e-9);
  EXPECT_NEAR(table.night->site.height_m, 2326.0, 1e-9);
  // The arguments set neither limit, so these two values are the ones mpeph takes by itself.
  EXPECT_EQ(table.night->min_altitude, 30.0);
  EXPECT_EQ(table.night->twilight, -12.0);
  ASSERT_EQ(table.night->usable_minutes.size(), 1u);
  EXPECT_EQ(table.night->lines.size(), 5u);
  for (std::size_t k = 1; k < table.rows.size(); ++k) {
    ASSERT_TRUE(table.rows[k].sky.has_value());
    EXPECT_NEAR((table.rows[k].sky->jd - table.rows[k - 1].sky->jd) * 1440.0, 10.0, 1e-6);
    // 0.006 day is 8.64 minutes, room for a date rounded to 0.01 day, which is up to 7.2 minutes
    // off.
    EXPECT_NEAR(table.rows[k].sky->jd, table.rows[k].jd, 0.006);
  }
}

TEST(NightPicture, ShadesCurvesAndTheUsableSpanWhereTheyBelong) {
  ScratchFolder scratch;
  const Table table = read(ceres_night());
  ASSERT_TRUE(table.night.has_value());
  const std::string svg = draw_night(table);
  const std::string path = scratch.path("night.svg").string();
  testing::write_bytes(path, svg);
  if (testing::have_command("xmllint")) {
    EXPECT_EQ(testing::run_program("xmllint", {"--noout", path}, scratch).status, 0);
  }
  // The skip ends the test here, after the XML check, whose result still counts.
  if (!testing::have_command("rsvg-convert")) {
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  }
  const std::string png = scratch.path("night.png").string();
  ASSERT_EQ(testing::run_program("rsvg-convert", {path, "-o", png}, scratch).status, 0);
  std::string error;
  const auto image = testing::read_png(testing::read_bytes(png), error);
  ASSERT_TRUE(image) << error;
  // The object's curve is drawn through its row's altitude.
  const SkyRow& middle = *table.rows[table.rows.size() / 2].sky;
  bool red = false;
  const int cx = static_cast<int>(std::lround(x_of(table, middle.jd)));
  const int cy = static_cast<int>(std::lround(y_of(middle.altitude)));
  // Five pixels down the column are tried, since rounding and the blending of a line's edge can
  // move the full red off the computed pixel.
  for (int dy = -2; dy <= 2; ++dy) {
    const testing::Rgb c = image->at(cx, cy + dy);
    red = red || (c.r > 180 && c.g < 80 && c.b < 80);
  }
  EXPECT_TRUE(red) << "no curve at " << cx << "," << cy;
  // Low in the sky, away from the curves: the shade of the Sun's altitude
  // of the nearest row.
  // (Rows inside the plot: the first and last stand on its frame.)
  for (const std::size_t k : {std::size_t{1}, table.rows.size() / 2, table.rows.size() - 2}) {
    const SkyRow& row = *table.rows[k].sky;
    // A curve passing within 3 degrees of the sampled altitude could colour the pixel, so such a
    // row is left out.
    if (std::fabs(row.altitude - 5.0) < 3.0 || std::fabs(row.moon_altitude - 5.0) < 3.0) continue;
    const testing::Rgb c = image->at(static_cast<int>(std::lround(x_of(table, row.jd))),
                                     static_cast<int>(std::lround(y_of(5.0))));
    EXPECT_TRUE(near_colour(c, rgb_of(sky_shade(row.sun_altitude))))
        << "row " << k << ": " << c.r << "," << c.g << "," << c.b << " Sun " << row.sun_altitude;
  }
  // The usable span: a green band above 30 degrees in the middle of the night.
  const testing::Rgb band = image->at(cx, static_cast<int>(std::lround(y_of(60.0))));
  EXPECT_GT(band.g, band.r + 10) << band.r << "," << band.g << "," << band.b;
}

TEST(NightPicture, TheProgramDrawsANightAndTheFinderNamesAltitudeAndAzimuth) {
  ScratchFolder scratch;
  testing::write_bytes(scratch.path("night.out"), ceres_night());
  const ProcessResult night =
      testing::run_program(testing::chart_binary(), {scratch.path("night.out").string()}, scratch);
  ASSERT_EQ(night.status, 0) << night.err;
  EXPECT_NE(night.out.find("the night of 1989-12-20"), std::string::npos);
  EXPECT_NE(night.out.find("local mean time of the site"), std::string::npos);
  const mpeph::testing::RunOutput site =
      mpeph::testing::run_mpeph({.els_in = mpeph::testing::sample_file("01_ceres"),
                                 .answers = "",
                                 .arguments = {"--from", "1989-12-20", "--to", "1989-12-30",
                                               "--step", "1", "--site", "28.7606,-17.8816,2326"}});
  ASSERT_EQ(site.exit_status, 0) << site.error_stream;
  testing::write_bytes(scratch.path("site.out"), *site.eph_out);
  // The date asked for lies inside the ten days of the table just written.
  const ProcessResult finder = testing::run_program(
      testing::chart_binary(), {"--at", "1989-12-22", scratch.path("site.out").string()}, scratch);
  ASSERT_EQ(finder.status, 0) << finder.err;
  EXPECT_NE(finder.out.find(", altitude "), std::string::npos);
  EXPECT_NE(finder.out.find("\u00b0, azimuth "), std::string::npos);
}

TEST(NightPicture, AFaultyNightLineIsNamed) {
  std::string text = ceres_night();
  const std::size_t above = text.find("Above 30.0 deg");
  ASSERT_NE(above, std::string::npos);
  // The replacement is as long as the word, so only that word changes and the rest of the text
  // keeps its place.
  text.replace(above, 5, "Over ");
  // Calls read_table directly, because read would record the expected refusal as a failure.
  auto table = read_table(text);
  ASSERT_TRUE(std::holds_alternative<TableError>(table));
  EXPECT_NE(std::get<TableError>(table).message.find("not the lines of a night"),
            std::string::npos);
}

}  // namespace
}  // namespace mpeph::chart
