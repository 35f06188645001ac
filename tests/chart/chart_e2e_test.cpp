// mpeph-chart end to end: Ceres' table from the built mpeph, drawn, parsed
// as XML, rendered to PNG and looked at pixel by pixel; the path read back
// through the inverse projection; paths across 0h and by a pole; one row;
// bad tables and bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>
#include <string>

#include "chart/chart.h"
#include "chart/labels.h"
#include "chart/sky.h"
#include "chart/svg_text.h"
#include "chart/table.h"
#include "chart_support.h"
#include "png.h"
#include "support/run_mpeph.h"

namespace mpeph::chart {
namespace {

using testing::chart_binary;
using testing::fixture_path;
using testing::have_command;
using testing::read_bytes;
using testing::run_program;
using testing::ScratchFolder;
using testing::write_bytes;

Table table_of(std::variant<Table, TableError> result) {
  return std::get<Table>(std::move(result));
}

// The chart the executable draws with the fixture stars and no figures.
struct Drawn {
  testing::ProcessResult run;
  std::string svg_path;
};

Drawn draw(const ScratchFolder& scratch, const std::string& table_text,
           std::vector<std::string> extra = {}) {
  write_bytes(scratch.path("EPH.OUT"), table_text);
  write_bytes(scratch.path("none"), "");
  std::vector<std::string> args{scratch.path("EPH.OUT").string(), "--stars",
                                fixture_path("stars.txt"), "--constellations",
                                scratch.path("none").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  Drawn d{run_program(chart_binary(), args, scratch), scratch.path("chart.svg").string()};
  write_bytes(d.svg_path, d.run.out);
  return d;
}

void expect_well_formed(const ScratchFolder& scratch, const std::string& svg_path) {
  if (!have_command("xmllint")) {
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  }
  const auto lint = run_program("xmllint", {"--noout", svg_path}, scratch);
  EXPECT_EQ(lint.status, 0) << lint.err;
}

std::optional<testing::Image> render(const ScratchFolder& scratch, const std::string& svg_path) {
  if (!have_command("rsvg-convert")) return std::nullopt;
  const std::string png = scratch.path("chart.png").string();
  const auto r = run_program("rsvg-convert", {svg_path, "-o", png}, scratch);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string error;
  auto image = testing::read_png(read_bytes(png), error);
  EXPECT_TRUE(image) << error;
  return image;
}

bool is_path_colour(const testing::Rgb& c) { return c.r > 150 && c.g < 110 && c.b < 110; }
bool is_dark(const testing::Rgb& c) { return c.r < 80 && c.g < 80 && c.b < 80; }

// Whether a pixel of the path colour lies within `reach` pixels of p.
bool path_colour_near(const testing::Image& image, const Pixel& p, int reach = 1) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const int x = static_cast<int>(std::lround(p.x)) + dx;
      const int y = static_cast<int>(std::lround(p.y)) + dy;
      if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
          is_path_colour(image.at(x, y))) {
        return true;
      }
    }
  }
  return false;
}

// Half a pixel as an angle at place p: the stereographic scale grows as
// 1 / cos^2 of half the distance from the centre.
double half_pixel_angle(const Frame& f, const SkyPlace& p) {
  const double c = std::cos(separation(p, f.centre) / 2.0);
  return 0.5 / (f.scale / (c * c));
}

class CeresChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ceres_ = new std::string(testing::ceres_table()); }
  static void TearDownTestSuite() { delete ceres_; }
  static const std::string& ceres() { return *ceres_; }

 private:
  static inline std::string* ceres_ = nullptr;
};

TEST_F(CeresChart, WellFormedAndTheSameAsInProcess) {
  ScratchFolder scratch;
  const Drawn d = draw(scratch, ceres());
  ASSERT_EQ(d.run.status, 0) << d.run.err;
  EXPECT_NE(d.run.out.find("<svg"), std::string::npos);
  EXPECT_NE(d.run.out.find("mean equator and equinox 1950.0"), std::string::npos);
  EXPECT_NE(d.run.out.find("1989 Oct 1 to 1990 Mar 10"), std::string::npos);
  EXPECT_NE(d.run.out.find("every 10 days, 17 dates"), std::string::npos);
  expect_well_formed(scratch, d.svg_path);

  const Table table = table_of(read_table(ceres()));
  const StarData stars = testing::package_sky(table, fixture_path("stars.txt"));
  EXPECT_EQ(draw_chart(table, stars, {}).svg, d.run.out);
}

// Every row's point, mapped back through the inverse projection, gives the
// row's right ascension and declination (read from the table text) within
// half a pixel.
TEST_F(CeresChart, PathPointsInvertToTheRows) {
  ScratchFolder scratch;
  const Drawn d = draw(scratch, ceres());
  ASSERT_EQ(d.run.status, 0);
  const Table table = table_of(read_table(ceres()));
  const Frame frame = draw_chart(table, {}, {}).frame;
  const std::vector<Pixel> points = testing::path_points(d.run.out);
  ASSERT_EQ(points.size(), 17u);
  // The first and last rows, as the README's sample shows them.
  const SkyPlace first = place_from_hours_degrees(6.0 + 6.21 / 60.0, 21.0 + 20.2 / 60.0);
  const SkyPlace last = place_from_hours_degrees(5.0 + 32.75 / 60.0, 28.0 + 38.6 / 60.0);
  EXPECT_LT(separation(from_pixel(frame, points.front()), first), half_pixel_angle(frame, first));
  EXPECT_LT(separation(from_pixel(frame, points.back()), last), half_pixel_angle(frame, last));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TableRow& row = table.rows[i];
    const SkyPlace expected = place_from_hours_degrees(row.ra_hours, row.dec_degrees);
    EXPECT_LT(separation(from_pixel(frame, points[i]), expected), half_pixel_angle(frame, expected))
        << "row " << i + 1;
  }
}

// Aldebaran of the fixture is drawn where its 1950.0 place projects (its
// SAO position for 1950.0, 4h 33m 03.0s +16 24' 38", within the proper motion
// of fifty years), as a disc of a first-magnitude star, and the rendered
// picture shows it and the path.
TEST_F(CeresChart, RenderedPathAndAldebaran) {
  ScratchFolder scratch;
  const Drawn d = draw(scratch, ceres());
  ASSERT_EQ(d.run.status, 0);
  const Table table = table_of(read_table(ceres()));
  const Frame frame = draw_chart(table, {}, {}).frame;
  const SkyPlace aldebaran = place_from_hours_degrees(4.0 + 33.0 / 60.0 + 3.0 / 3600.0,
                                                      16.0 + 24.0 / 60.0 + 38.0 / 3600.0);
  const Pixel expected = to_pixel(frame, aldebaran);
  ASSERT_TRUE(inside(frame.area, expected, -10.0)) << "Aldebaran is off the chart";
  const auto discs = testing::star_discs(d.run.out);
  ASSERT_EQ(discs.size(), 4u);  // the fixture's stars but Betelgeuse, south of the chart
  const auto nearest =
      std::min_element(discs.begin(), discs.end(), [&](const auto& a, const auto& b) {
        return std::hypot(a.centre.x - expected.x, a.centre.y - expected.y) <
               std::hypot(b.centre.x - expected.x, b.centre.y - expected.y);
      });
  EXPECT_LT(std::hypot(nearest->centre.x - expected.x, nearest->centre.y - expected.y), 0.5);
  EXPECT_GT(nearest->radius, 3.0);

  const auto image = render(scratch, d.svg_path);
  if (!image) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  ASSERT_EQ(image->width, 960);
  EXPECT_TRUE(is_dark(image->at(static_cast<int>(std::lround(expected.x)),
                                static_cast<int>(std::lround(expected.y)))));
  // Beyond the disc the sky is light again.
  EXPECT_FALSE(is_dark(image->at(static_cast<int>(std::lround(expected.x)) + 9,
                                 static_cast<int>(std::lround(expected.y)))));
  // The path: at every row and half-way between rows.
  const std::vector<Pixel> points = testing::path_points(d.run.out);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(path_colour_near(*image, points[i])) << "row " << i + 1;
    if (i > 0) {
      const Pixel mid{(points[i].x + points[i - 1].x) / 2, (points[i].y + points[i - 1].y) / 2};
      EXPECT_TRUE(path_colour_near(*image, mid)) << "between rows " << i << " and " << i + 1;
    }
  }
  // Away from the path there is none of its colour: the middle of the chart's
  // lower quarter, far from the Ceres path.
  EXPECT_FALSE(path_colour_near(*image, {490.0, 660.0}, 3));
}

// With either system catalogue (kstars-data's to magnitude 9 by default,
// xplanet's when named), Aldebaran is among the stars drawn, with its label,
// and the chart says which catalogue it used.
TEST_F(CeresChart, SystemCatalogues) {
  struct Case {
    const char* path;
    std::vector<std::string> args;
    const char* label;
    std::size_t least_discs;
    const char* note;
  };
  const Case cases[] = {
      {testing::kSystemCatalogue,
       {},
       ">Aldebaran</text>",
       1500,
       ": /usr/share/kstars/stars.dat (J2000.0 to 1990.0, precessed to 1950.0)"},
      {testing::kSystemStars,
       {"--stars", testing::kSystemStars},
       ">\u03b1</text>",
       200,
       ": /usr/share/xplanet/stars/BSC (J2000.0, precessed to 1950.0)"},
  };
  for (const Case& c : cases) {
    if (!read_file(c.path)) {
      std::cout << c.path << " is missing: not checked\n";
      continue;
    }
    ScratchFolder scratch;
    write_bytes(scratch.path("EPH.OUT"), ceres());
    std::vector<std::string> args{scratch.path("EPH.OUT").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = run_program(chart_binary(), args, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.note), std::string::npos) << c.path;
    const Frame frame = draw_chart(table_of(read_table(ceres())), {}, {}).frame;
    const Pixel expected =
        to_pixel(frame, place_from_hours_degrees(4.0 + 33.0 / 60.0 + 3.0 / 3600.0,
                                                 16.0 + 24.0 / 60.0 + 38.0 / 3600.0));
    const auto discs = testing::star_discs(run.out);
    EXPECT_GT(discs.size(), c.least_discs) << c.path;
    bool found = false;
    for (const auto& disc : discs) {
      found = found || (std::hypot(disc.centre.x - expected.x, disc.centre.y - expected.y) < 0.5 &&
                        disc.radius > 3.0);
    }
    EXPECT_TRUE(found) << "no bright star at Aldebaran's place in " << c.path;
    EXPECT_NE(run.out.find(c.label), std::string::npos) << c.path;
  }
}

// mpeph-chart brings to the chart only the catalogue's stars of the parts
// of the sky its charts show: the chart, its panels and a finder view come
// out the same as from the whole catalogue.
TEST_F(CeresChart, StarsOfTheChartsAloneDrawTheSame) {
  if (!read_file(testing::kSystemCatalogue)) {
    GTEST_SKIP() << testing::kSystemCatalogue << " (kstars-data) is not installed";
  }
  std::vector<testing::RowText> long_path;  // a path of panels, round the sky
  for (int k = 0; k < 40; ++k) {
    long_path.push_back({.year = 1990 + k / 12,
                         .month = 1 + k % 12,
                         .ra_hours = k * 3 / 5,
                         .ra_minutes = k * 3 % 5 * 12.0,
                         .dec_degrees = 20 + k % 7});
  }
  ChartOptions finder;
  finder.finder_row = 8;
  finder.field_degrees = 2.0;
  ChartOptions wide = finder;
  wide.field_degrees = 20.0;
  struct Case {
    const char* what;
    std::string table;
    ChartOptions options;
  };
  const Case cases[] = {{"Ceres", ceres(), {}},
                        {"panels", testing::table_text("X", long_path), {}},
                        {"finder of 2 degrees", ceres(), finder},
                        {"finder of 20 degrees", ceres(), wide}};
  for (const Case& c : cases) {
    const Table table = table_of(read_table(c.table));
    const std::vector<SkyCap> caps = drawn_caps(table, c.options);
    const StarData all = testing::package_sky(table, testing::kSystemCatalogue);
    const StarData some = testing::package_sky(table, testing::kSystemCatalogue, caps);
    EXPECT_LT(some.stars.size(), all.stars.size()) << c.what;
    EXPECT_EQ(draw_chart(table, some, c.options).svg, draw_chart(table, all, c.options).svg)
        << c.what;
  }
}

// Successive points stand as far apart on the chart as their rows on the
// sky: a path broken at 0h or at a pole would jump across the chart.
void expect_unbroken(const Frame& frame, const Table& table, const std::vector<Pixel>& points) {
  ASSERT_EQ(points.size(), table.rows.size());
  for (std::size_t i = 1; i < points.size(); ++i) {
    const SkyPlace a =
        place_from_hours_degrees(table.rows[i - 1].ra_hours, table.rows[i - 1].dec_degrees);
    const SkyPlace b = place_from_hours_degrees(table.rows[i].ra_hours, table.rows[i].dec_degrees);
    const double pixels = std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    const double c = std::cos(separation(a, frame.centre) / 2.0);
    // Within the growth of the scale across the chart (at most a few percent
    // at these sizes).
    EXPECT_NEAR(pixels, separation(a, b) * frame.scale / (c * c), 0.1 * pixels + 1.0)
        << "row " << i;
  }
}

TEST(UnusualPaths, AcrossZeroHoursAndByThePole) {
  using testing::RowText;
  const std::vector<RowText> across_zero{
      {.day = 1, .ra_hours = 23, .ra_minutes = 40.0, .dec_degrees = 5},
      {.day = 2,
       .ra_hours = 23,
       .ra_minutes = 50.5,
       .dec_degrees = 5,
       .dec_minutes = 30.0,
       .full = false},
      {.day = 3, .ra_hours = 0, .ra_minutes = 1.25, .dec_degrees = 6},
      {.day = 4,
       .ra_hours = 0,
       .ra_minutes = 12.0,
       .dec_degrees = 6,
       .dec_minutes = 30.0,
       .full = false},
      {.day = 5, .ra_hours = 0, .ra_minutes = 22.5, .dec_degrees = 7}};
  // Over the north pole: whole minutes of time above 85 degrees.
  const std::vector<RowText> by_pole{
      {.day = 1, .ra_hours = 20, .dec_degrees = 84, .dec_minutes = 0.0},
      {.day = 2, .ra_hours = 22, .dec_degrees = 86, .dec_minutes = 30.0, .full = false},
      {.day = 3, .ra_hours = 1, .dec_degrees = 88, .dec_minutes = 10.0},
      {.day = 4, .ra_hours = 6, .dec_degrees = 88, .dec_minutes = 45.0, .full = false},
      {.day = 5, .ra_hours = 10, .dec_degrees = 87, .dec_minutes = 0.0},
      {.day = 6, .ra_hours = 12, .dec_degrees = 84, .dec_minutes = 40.0, .full = false}};
  for (const auto& rows : {across_zero, by_pole}) {
    ScratchFolder scratch;
    const std::string text = testing::table_text("UNUSUAL", rows);
    const Drawn d = draw(scratch, text);
    ASSERT_EQ(d.run.status, 0) << d.run.err;
    expect_well_formed(scratch, d.svg_path);
    const Table table = table_of(read_table(text));
    const Frame frame = draw_chart(table, {}, {}).frame;
    const std::vector<Pixel> points = testing::path_points(d.run.out);
    expect_unbroken(frame, table, points);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const SkyPlace expected =
          place_from_hours_degrees(table.rows[i].ra_hours, table.rows[i].dec_degrees);
      EXPECT_LT(separation(from_pixel(frame, points[i]), expected),
                half_pixel_angle(frame, expected));
    }
    const auto image = render(scratch, d.svg_path);
    if (!image) continue;
    for (std::size_t i = 1; i < points.size(); ++i) {
      const Pixel mid{(points[i].x + points[i - 1].x) / 2, (points[i].y + points[i - 1].y) / 2};
      EXPECT_TRUE(path_colour_near(*image, mid)) << "between rows " << i << " and " << i + 1;
    }
  }
}

TEST(UnusualPaths, OneRow) {
  ScratchFolder scratch;
  const std::string text =
      testing::table_text("ONE", {{.day = 1, .ra_hours = 5, .dec_degrees = 20}});
  const Drawn d = draw(scratch, text);
  ASSERT_EQ(d.run.status, 0) << d.run.err;
  expect_well_formed(scratch, d.svg_path);
  EXPECT_NE(d.run.out.find("one date"), std::string::npos);
  const std::vector<Pixel> points = testing::path_points(d.run.out);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].x, kSkyArea.left + kSkyArea.width / 2.0, 0.01);
  EXPECT_NEAR(points[0].y, kSkyArea.top + kSkyArea.height / 2.0, 0.01);
  if (const auto image = render(scratch, d.svg_path)) {
    EXPECT_TRUE(path_colour_near(*image, {points[0].x + 3.0, points[0].y}));
  }
}

// Without star data the chart still comes out and says how to get them.
TEST(UnusualPaths, NoStars) {
  Table table =
      table_of(read_table(testing::table_text("X", {{.day = 1}, {.day = 2, .full = false}})));
  ScratchFolder scratch;
  write_bytes(scratch.path("EPH.OUT"),
              testing::table_text("X", {{.day = 1}, {.day = 2, .full = false}}));
  write_bytes(scratch.path("empty"), "# nothing\n");
  const auto run = run_program(
      chart_binary(), {scratch.path("EPH.OUT").string(), "--stars", scratch.path("empty").string()},
      scratch);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("No stars were found in"), std::string::npos);
  EXPECT_EQ(testing::star_discs(run.out).size(), 0u);
  if (!read_file(testing::kSystemStars) && !read_file(testing::kSystemCatalogue)) {
    // The packages are absent here: the default run says what to install.
    const auto plain = run_program(chart_binary(), {scratch.path("EPH.OUT").string()}, scratch);
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("apt-get install kstars-data"), std::string::npos);
    EXPECT_NE(plain.err.find("apt-get install kstars-data"), std::string::npos);
  }
}

// A step under 0.01 day (Ceres every 0.001 day: each printed date stands
// on ten rows) and an object without a name: both are drawn.
TEST(UnusualPaths, RepeatedDatesAndABlankName) {
  mpeph::testing::RunInput input;
  input.els_in = mpeph::testing::read_source_file("examples/01_ceres.ELS.IN");
  input.answers = "1989 10 01\n1989 10 01.02\n00.001\n";
  const mpeph::testing::RunOutput mpeph_run = mpeph::testing::run_mpeph(input);
  ASSERT_EQ(mpeph_run.exit_status, 0);
  ASSERT_TRUE(mpeph_run.eph_out);
  const std::string& small_steps = *mpeph_run.eph_out;
  const std::string blank_name = "         " + small_steps.substr(small_steps.find("\r\n"));
  for (const std::string* text : {&small_steps, &blank_name}) {
    ScratchFolder scratch;
    const Drawn d = draw(scratch, *text);
    ASSERT_EQ(d.run.status, 0) << d.run.err;
    EXPECT_TRUE(d.run.err.empty()) << d.run.err;
    expect_well_formed(scratch, d.svg_path);
    const Table table = table_of(read_table(*text));
    // Every line but the name and the header is a row.
    const auto lines = static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n'));
    ASSERT_EQ(table.rows.size(), lines - 2);
    // 0.001 day in minutes, as the span of the printed dates gives it.
    EXPECT_NE(d.run.out.find("every 1.5 min, " + std::to_string(lines - 2) + " dates"),
              std::string::npos);
    EXPECT_EQ(table.rows[0].jd, table.rows[4].jd);  // 1989 Oct 1.00 on rows 1-5
    // The path moves less than a pixel: it is marked by its ring.
    ASSERT_EQ(testing::path_points(d.run.out).size(), 1u);
    if (text == &blank_name) {
      EXPECT_NE(d.run.out.find(">(no name)</text>"), std::string::npos);
    }
    if (const auto image = render(scratch, d.svg_path)) {
      const Pixel at = testing::path_points(d.run.out)[0];
      EXPECT_TRUE(path_colour_near(*image, {at.x + 3.0, at.y}));
    }
  }
}

// Star names of any bytes (not UTF-8, control characters) still give a
// well-formed document.
TEST(UnusualPaths, StarNamesOfAnyBytes) {
  ScratchFolder scratch;
  // Aldebaran in the catalogue's fixed columns, under a proper name of
  // bytes that are no characters, a control and a surrogate.
  write_bytes(scratch.path("stars"),
              "043555.24 +163033.4 +000062.8-000189.400050.1 00.8701.54K5 0            , alp Tau, "
              "Al\xff\xc0\x9b\x1b[2J\x7f\xed\xa0\x80\n");
  write_bytes(scratch.path("EPH.OUT"), testing::ceres_table());
  const auto run = run_program(
      chart_binary(), {scratch.path("EPH.OUT").string(), "--stars", scratch.path("stars").string()},
      scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  write_bytes(scratch.path("chart.svg"), run.out);
  expect_well_formed(scratch, scratch.path("chart.svg").string());
  EXPECT_NE(run.out.find(">Al\ufffd\ufffd\ufffd\ufffd[2J\ufffd\ufffd\ufffd\ufffd</text>"),
            std::string::npos);
}

// A table of J2000.0 is drawn among the stars as the catalogue gives them,
// one of 1950.0 among the stars precessed to 1950.0: a star at the first
// row's J2000.0 place lies on the path's first point only in the first.
// The caption names the time scale, the equinox and the site the table
// records.
TEST(UnusualPaths, TheTablesEquinoxAndTimeScaleAndTheSite) {
  ScratchFolder scratch;
  const std::vector<testing::RowText> rows = {
      {.day = 1, .ra_hours = 5, .ra_minutes = 30.0, .dec_degrees = 20, .dec_minutes = 0.0},
      {.day = 2, .ra_hours = 5, .ra_minutes = 40.0, .dec_degrees = 21, .full = false}};
  // The star at 5h 30m, +20 degrees, J2000.0.
  write_bytes(scratch.path("stars"), "20.0 5.5 4.0\n");
  struct Case {
    const char* time_scale;
    const char* equinox;
    const char* name_line;
    bool star_on_the_path;
    std::vector<std::string> caption;
  };
  const std::vector<Case> cases = {
      {"UT",
       "2000",
       "X          topocentric -33.934,18.477,1798",
       true,
       {"dates UT", "equinox J2000.0",
        "topocentric: seen from 33.934\u00b0 S, 18.477\u00b0 E, 1798 m", "(J2000.0)"}},
      {"ET", "2000", "X", true, {"dates ET", "equinox J2000.0", "(J2000.0)"}},
      {"UT",
       "1950",
       "X          topocentric 19.8,204.5,0",
       false,
       {"dates UT", "equinox 1950.0", "seen from 19.8\u00b0 N, 155.5\u00b0 W, 0 m",
        "precessed to 1950.0"}},
  };
  for (const Case& c : cases) {
    write_bytes(scratch.path("EPH.OUT"),
                testing::table_text(c.name_line, rows, c.time_scale, c.equinox));
    const std::vector<std::string> arguments = {scratch.path("EPH.OUT").string(), "--stars",
                                                scratch.path("stars").string()};
    const auto run = run_program(chart_binary(), arguments, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& words : c.caption) {
      EXPECT_NE(run.out.find(words), std::string::npos) << c.equinox << ": " << words;
    }
    EXPECT_EQ(run.out.find("topocentric") != std::string::npos,
              std::string_view(c.name_line).size() > 1)
        << c.equinox;
    EXPECT_NE(run.out.find(">X</text>"), std::string::npos) << c.equinox;  // the name alone
    EXPECT_EQ(run.out.find("precessed") != std::string::npos, !c.star_on_the_path) << c.equinox;
    const std::vector<Pixel> path = testing::path_points(run.out);
    const std::vector<testing::Disc> discs = testing::star_discs(run.out);
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(discs.size(), 1u) << c.equinox;
    const double gap = std::hypot(discs[0].centre.x - path[0].x, discs[0].centre.y - path[0].y);
    if (c.star_on_the_path) {
      EXPECT_LT(gap, 0.5) << c.equinox;
    } else {
      EXPECT_GT(gap, 10.0) << c.equinox;  // 50 years of precession, about 0.7 degree
    }
  }
}

// V on a row that shows only the date and place: between its full
// neighbours, in the date; none at the table's end or beside a row without
// V (an overflow mark).
TEST(Finder, MagnitudeOfAHalfRow) {
  std::string text =
      testing::table_text("X", {{.day = 1, .ra_hours = 5},
                                {.day = 2, .ra_hours = 5, .ra_minutes = 2.0, .full = false},
                                {.day = 5, .ra_hours = 5, .ra_minutes = 8.0},
                                {.day = 6, .ra_hours = 5, .ra_minutes = 10.0, .full = false}});
  // The third row's V made 11.3: the half row between is 0.25 of the way to it.
  text.replace(text.find("10.3", text.find("1990 01 05")), 4, "11.3");
  const Table table = table_of(read_table(text));
  bool interpolated = true;
  EXPECT_EQ(magnitude_at(table, 0, interpolated), 10.3);
  EXPECT_FALSE(interpolated);
  const std::optional<double> half = magnitude_at(table, 1, interpolated);
  ASSERT_TRUE(half);
  EXPECT_TRUE(interpolated);
  EXPECT_NEAR(*half, 10.55, 1e-12);
  EXPECT_FALSE(magnitude_at(table, 3, interpolated));  // no full row after it
  std::string marked = text;
  marked.replace(marked.find("11.3"), 4, "*1.3");  // V past the field
  EXPECT_FALSE(magnitude_at(table_of(read_table(marked)), 1, interpolated));
  // The finder's caption gives it, and says how it was had.
  ChartOptions finder;
  finder.finder_row = 1;
  EXPECT_NE(draw_chart(table, {}, finder).svg.find("V 10.6 (interpolated)"), std::string::npos);
  finder.finder_row = 2;
  const std::string full = draw_chart(table, {}, finder).svg;
  EXPECT_NE(full.find(", V 11.3 \u00b7"), std::string::npos);
}

// Under the chart: a limit past the faintest star at hand is said, and so
// is an object fainter than every star drawn.
TEST(Notes, TheLimitBeyondTheStarsAndAnObjectFainterThanThemAll) {
  const Table table = table_of(read_table(testing::ceres_table()));
  struct Case {
    const char* what;
    std::optional<double> limit;
    std::optional<std::size_t> finder_row;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"the chart, limit 12",
       12.0,
       std::nullopt,
       {"the stars at hand end at 3.0, short of the limit 12.0",
        "The object (V 8.5 at its faintest) is fainter than every star drawn (to 3.0)."},
       {}},
      {"a finder of 20 degrees, the default limit",
       std::nullopt,
       8,
       {"short of the limit 9.0", "The object (V 6.7) is fainter than every star drawn (to "},
       {"at its faintest"}},
      {"the chart, limit 2",
       2.0,
       std::nullopt,
       {"Stars to magnitude 2.0", "fainter than every star drawn (to 1.9)"},
       {"short of the limit"}},
  };
  for (const Case& c : cases) {
    StarData stars = testing::package_sky(table, fixture_path("stars.txt"));
    stars.limit = star_limit(table, c.limit);
    ChartOptions options;
    options.finder_row = c.finder_row;
    options.field_degrees = 20.0;
    const std::string svg = draw_chart(table, stars, options).svg;
    for (const char* words : c.present) {
      EXPECT_NE(svg.find(words), std::string::npos) << c.what << ": " << words;
    }
    for (const char* words : c.absent) {
      EXPECT_EQ(svg.find(words), std::string::npos) << c.what << ": " << words;
    }
  }
}

// The title: a permanent number as the catalogues write it, a numbered
// periodic comet without its zeros, any other name as the table has it, and
// --title over them all.
TEST(Title, TheObjectsNameOrTheOnesGiven) {
  const std::pair<const char*, const char*> names[] = {
      {"00003", "(3)"},       {"99942", "(99942)"}, {"0", "(0)"},
      {"0109P", "109P"},      {"0001D", "1D"},      {"C23A3", "C23A3"},
      {"1989 X1", "1989 X1"}, {"P", "P"},           {"00003 x", "00003 x"}};
  for (const auto& [name, shown] : names) EXPECT_EQ(title_name(name), shown) << name;
  const Table table = table_of(read_table(testing::table_text("00003", {{.day = 1}})));
  EXPECT_NE(draw_chart(table, {}, {}).svg.find(">(3)</text>"), std::string::npos);
  ChartOptions titled;
  titled.title = "Juno & friends, \u00e9t\u00e9 1990";
  const std::string svg = draw_chart(table, {}, titled).svg;
  EXPECT_NE(svg.find(">Juno &amp; friends, \u00e9t\u00e9 1990</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">(3)</text>"), std::string::npos);
}

TEST(CommandLine, BadTablesNameTheLine) {
  const std::string good = testing::row_text({.day = 1}) + "\r\n";
  const std::string header =
      "X\r\nDate    ET    R. A. (1950) Decl.     Delta      r     Elong.  Phase     V  \r\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "line 1: no table"},
      {"Enter initial and final dates (return for default)\r\nYYYY MM DD.DDDDD\r\n",
       "line 2: not an EPH.OUT table"},
      {header, "line 3: the table has no rows"},
      {header + good + good.substr(0, 40) + "\r\n", "line 4: not a table row"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    write_bytes(scratch.path("EPH.OUT"), c.text);
    const auto run = run_program(chart_binary(), {scratch.path("EPH.OUT").string()}, scratch);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The same from standard input.
    const auto piped = run_program(chart_binary(), {}, scratch, scratch.path("EPH.OUT").string());
    EXPECT_EQ(piped.status, 1);
    EXPECT_NE(piped.err.find("mpeph-chart: standard input: " + c.message), std::string::npos)
        << piped.err;
  }
}

// `printf '\n\n' | mpeph | mpeph-chart`: the console's transcript on
// standard input gives the chart of EPH.OUT.
TEST(CommandLine, ConsoleTranscriptOnStandardInput) {
  ScratchFolder scratch;
  write_bytes(scratch.path("EPH.OUT"), testing::ceres_table());
  const std::string console = testing::fixture_path("../../e2e/golden/ceres_default.console");
  const auto piped = run_program(chart_binary(), {}, scratch, console);
  ASSERT_EQ(piped.status, 0) << piped.err;
  const auto named = run_program(chart_binary(), {scratch.path("EPH.OUT").string()}, scratch);
  EXPECT_EQ(piped.out, named.out);
}

TEST(CommandLine, Arguments) {
  ScratchFolder scratch;
  const std::string table = testing::table_text("X", {{.day = 1}, {.day = 2, .full = false}});
  write_bytes(scratch.path("EPH.OUT"), table);
  const std::string eph = scratch.path("EPH.OUT").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* words;  // in the one-line error, or in the output
  };
  const Case cases[] = {
      {{"--label-every"}, 2, "needs a value"},
      {{"--label-every", "0", eph}, 2, "--label-every wants"},
      {{"--label-every", "2x", eph}, 2, "--label-every wants"},
      {{"--limit", "faint", eph}, 2, "--limit wants a magnitude"},
      {{"--limit", "13", eph}, 2, "--limit wants a magnitude"},
      {{"--limit", "nan", eph}, 2, "--limit wants a magnitude"},
      {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
      {{"--site", "52.5,13.4", eph}, 2, "--site is not needed: a table of mpeph --site names"},
      {{eph, "--title"}, 2, "--title needs a value"},
      {{eph, eph}, 2, "one table at a time"},
      {{scratch.path("missing").string()}, 2, "missing: cannot open (No such file"},
      {{eph, "--stars", scratch.path("missing").string()}, 2, "missing: cannot open (No such"},
      {{eph, "--stars", fixture_path("stars.txt"), "--constellations",
        scratch.path("missing").string()},
       2,
       "missing: cannot open (No such"},
  };
  for (const Case& c : cases) {
    const auto run = run_program(chart_binary(), c.args, scratch);
    EXPECT_EQ(run.status, c.status) << c.words;
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  const auto help = run_program(chart_binary(), {"--help"}, scratch);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: mpeph-chart"), std::string::npos);
  EXPECT_EQ(run_program(chart_binary(), {"-h"}, scratch).out, help.out);
  // It reads in a terminal of 80 columns (its text is ASCII).
  std::istringstream help_lines(help.out);
  for (std::string line; std::getline(help_lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  const auto version = run_program(chart_binary(), {"--version"}, scratch);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("mpeph-chart ", 0), 0u);
}

// A path by the north pole, whose circles of declination are labelled
// inside the area and whose hour circles leave it at every edge.
std::string polar_table() {
  return testing::table_text("POLAR",
                             {{.day = 1, .ra_hours = 20, .dec_degrees = 84},
                              {.day = 2, .ra_hours = 22, .dec_degrees = 86, .dec_minutes = 30.0},
                              {.day = 3, .ra_hours = 1, .dec_degrees = 88, .dec_minutes = 10.0},
                              {.day = 4, .ra_hours = 6, .dec_degrees = 88, .dec_minutes = 45.0},
                              {.day = 5, .ra_hours = 10, .dec_degrees = 87}});
}

// A chart to check: its table and options, and the area its sky fills.
struct ChartCase {
  std::string name;
  std::string table;
  std::vector<std::string> args;
  Area sky = kSkyArea;  // where the path is drawn (it is clipped to the area)
};

// The document the program draws for a case, in a scratch folder of its own.
auto draw_case(const ChartCase& c, ScratchFolder& scratch) {
  write_bytes(scratch.path("EPH.OUT"), c.table);
  std::vector<std::string> args{scratch.path("EPH.OUT").string()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  return run_program(chart_binary(), args, scratch);
}

// Every label inside the sky area, its box computed from the text element
// as drawn (position, anchor, font size, content), keeps off every other
// label and off the path: Ceres among the system's stars and names, a path
// by the pole (whose circles are labelled inside the area), and Ceres with
// a label at every row.
TEST(Labels, NoLabelOverlapsAnotherOrThePath) {
  using testing::RowText;
  const std::string by_pole = polar_table();
  using Case = ChartCase;
  const Case cases[] = {
      {"Ceres", testing::ceres_table(), {}},
      {"by the pole", by_pole, {}},
      {"Ceres, every row", testing::ceres_table(), {"--label-every", "1"}},
      {"Ceres 2026-2027", testing::ceres_table(testing::kLongCeresAnswers), {}},
      {"Ceres, a finder view", testing::ceres_table(), {"--at", "1989-12-20"}, kFinderArea},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    const auto run = draw_case(c, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Pixel> path = testing::path_points(run.out);
    std::vector<Box> boxes;
    std::vector<std::string> texts;
    std::vector<Box> all;
    std::vector<std::string> all_texts;
    for (const auto& t : testing::text_elements(run.out)) {
      const Box b = text_box(t.at, t.anchor, t.font, t.content);
      // Every text of the document fits its width (the title, the notes).
      EXPECT_GE(b.left, 0.0) << c.name << ": " << t.content;
      EXPECT_LE(b.right, kDocumentWidth) << c.name << ": " << t.content;
      all.push_back(b);
      all_texts.push_back(t.content);
      if (!inside(c.sky, t.at)) continue;
      boxes.push_back(b);
      texts.push_back(t.content);
    }
    // Nor do the texts round the chart and the plot overlap (the scales,
    // their titles, the key and the notes).
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        EXPECT_FALSE(overlap(all[i], all[j]))
            << c.name << ": " << all_texts[i] << " and " << all_texts[j];
      }
    }
    EXPECT_GE(boxes.size(), 3u) << c.name;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_FALSE(box_meets_path(boxes[i], path)) << c.name << ": " << texts[i];
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        EXPECT_FALSE(overlap(boxes[i], boxes[j]))
            << c.name << ": " << texts[i] << " and " << texts[j];
      }
    }
  }
}

// Every grid label, its box read back from the document, stands either in
// the border beside the edge of its own scale (a declination left of the
// frame, level with it; an hour under the frame, within its width) or
// wholly inside the frame with a halo: no lone label stands off in the
// border above or beside the chart. The date labels carry a halo too, so
// that they read over faint stars.
TEST(Labels, GridLabelsStandAtTheirScaleOrInsideTheFrame) {
  const std::string by_pole = polar_table();
  using Case = ChartCase;
  const Case cases[] = {
      {"Ceres", testing::ceres_table(), {}},
      {"by the pole", by_pole, {}},
      {"Ceres, a finder view", testing::ceres_table(), {"--at", "1989-12-20"}, kFinderArea},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    const auto run = draw_case(c, scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t open = run.out.find("<g id=\"grid-labels\"");
    ASSERT_NE(open, std::string::npos) << c.name;
    const std::string group = run.out.substr(open, run.out.find("</g>", open) - open);
    const Area& a = c.sky;
    const double right = a.left + a.width;
    const double bottom = a.top + a.height;
    const auto texts = testing::text_elements(group);
    EXPECT_GE(texts.size(), 3u) << c.name;
    std::size_t inside_frame = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto& t = texts[i];
      const Box b = text_box(t.at, t.anchor, t.font, t.content);
      const bool hour = t.content.find('h') != std::string::npos;
      const bool in_own_border = hour ? b.top >= bottom && t.at.x >= a.left && t.at.x <= right
                                      : b.right <= a.left && t.at.y >= a.top && t.at.y <= bottom;
      const bool within =
          b.left >= a.left && b.right <= right && b.top >= a.top && b.bottom <= bottom;
      EXPECT_TRUE(in_own_border || within)
          << c.name << ": " << t.content << " at " << t.at.x << "," << t.at.y;
      if (within) {
        ++inside_frame;
        // Its element, the i-th of the group, carries the halo.
        std::size_t at = 0;
        for (std::size_t k = 0; k <= i; ++k) at = group.find("<text ", at + (k > 0 ? 1 : 0));
        const std::string element = group.substr(at, group.find('>', at) - at);
        EXPECT_NE(element.find("paint-order=\"stroke\""), std::string::npos)
            << c.name << ": " << t.content;
      }
    }
    if (c.name == "by the pole") {
      EXPECT_GE(inside_frame, 1u);
    }
    const std::size_t dates = run.out.find("<g id=\"dates\"");
    ASSERT_NE(dates, std::string::npos) << c.name;
    const std::string date_group = run.out.substr(dates, run.out.find("</g>", dates) - dates);
    for (std::size_t at = date_group.find("<text "); at != std::string::npos;
         at = date_group.find("<text ", at + 1)) {
      const std::string element = date_group.substr(at, date_group.find('>', at) - at);
      EXPECT_NE(element.find("paint-order=\"stroke\""), std::string::npos) << c.name;
      EXPECT_NE(element.find("stroke=\"#ffffff\""), std::string::npos) << c.name;
    }
  }
}

// A long path is drawn in panels, each a chart of its own stretch: the
// stretches follow each other (the last row of one the first of the next)
// and cover the table, every row of a stretch lies inside its panel at
// some distance from the edges, each panel's field is a moderate one, and
// each panel is captioned with its dates.
TEST(Panels, ALongPathInPanelsOfItsStretches) {
  ScratchFolder scratch;
  const std::string text = testing::ceres_table(testing::kLongCeresAnswers);
  const Drawn d = draw(scratch, text);
  ASSERT_EQ(d.run.status, 0) << d.run.err;
  expect_well_formed(scratch, d.svg_path);
  const Table table = table_of(read_table(text));
  const Chart chart = draw_chart(table, {}, {});
  ASSERT_GE(chart.panels.size(), 3u);
  EXPECT_LE(chart.panels.size(), kMostPanels);
  EXPECT_EQ(chart.panels.front().first_row, 0u);
  EXPECT_EQ(chart.panels.back().last_row, table.rows.size() - 1);
  for (std::size_t k = 0; k < chart.panels.size(); ++k) {
    const Panel& p = chart.panels[k];
    if (k > 0) {
      EXPECT_EQ(p.first_row, chart.panels[k - 1].last_row);
      EXPECT_GT(p.frame.area.top, chart.panels[k - 1].frame.area.top + kSkyArea.height);
    }
    ASSERT_EQ(p.path.size(), p.last_row - p.first_row + 1);
    for (const Pixel& q : p.path) EXPECT_TRUE(inside(p.frame.area, q, -20.0)) << "panel " << k;
    // The field across the panel's middle.
    const Area& a = p.frame.area;
    const double mid_y = a.top + a.height / 2.0;
    const double width = separation(from_pixel(p.frame, {a.left, mid_y}),
                                    from_pixel(p.frame, {a.left + a.width, mid_y}));
    EXPECT_LT(width / kRadiansPerDegree, 100.0) << "panel " << k;
    const std::string caption = "Panel " + std::to_string(k + 1) + " of " +
                                std::to_string(chart.panels.size()) + ": " +
                                date_label(table.rows[p.first_row], true) + " to " +
                                date_label(table.rows[p.last_row], true);
    EXPECT_NE(d.run.out.find(caption), std::string::npos) << caption;
    EXPECT_FALSE(p.labelled_rows.empty()) << "panel " << k;
  }
  // Every id of the document is its own (each panel numbers its ids), and
  // each panel's clip path is there for its reference.
  std::set<std::string> ids;
  for (std::size_t at = d.run.out.find(" id=\""); at != std::string::npos;
       at = d.run.out.find(" id=\"", at + 1)) {
    const std::size_t begin = at + 5;
    const std::string id = d.run.out.substr(begin, d.run.out.find('"', begin) - begin);
    EXPECT_TRUE(ids.insert(id).second) << "id \"" << id << "\" twice";
  }
  for (std::size_t k = 1; k < chart.panels.size(); ++k) {
    const std::string clip = "p" + std::to_string(k + 1) + "-sky-clip";
    EXPECT_EQ(ids.count(clip), 1u) << clip;
    EXPECT_NE(d.run.out.find("url(#" + clip + ")"), std::string::npos) << clip;
  }
  // The note under the chart counts the stars of every panel.
  std::size_t discs = 0;
  for (std::size_t at = d.run.out.find("stars\" fill="); at != std::string::npos;
       at = d.run.out.find("stars\" fill=", at + 1)) {
    const std::string group = d.run.out.substr(at, d.run.out.find("</g>", at) - at);
    for (std::size_t c = group.find("<circle"); c != std::string::npos;
         c = group.find("<circle", c + 1)) {
      ++discs;
    }
  }
  EXPECT_GT(discs, 0u);
  EXPECT_NE(d.run.out.find("; " + std::to_string(discs) + " drawn."), std::string::npos)
      << discs << " discs";
  // The same table in one chart would spread its rows over 225 degrees.
  EXPECT_EQ(draw_chart(table_of(read_table(testing::ceres_table())), {}, {}).panels.size(), 1u);
}

// The finder view: the object's row at the centre of a field of the width
// asked for, a scale bar as long on the sky as its text says, north and
// east where the projection puts them, the caption with the place and V,
// and the neighbouring rows drawn; a date the table lacks is refused.
TEST(Finder, FieldScaleAndDirections) {
  ScratchFolder scratch;
  const std::string text = testing::ceres_table();
  const Table table = table_of(read_table(text));
  for (const double field : {2.0, 5.0, 10.0}) {
    char field_text[16];
    std::snprintf(field_text, sizeof field_text, "%g", field);
    const Drawn d = draw(scratch, text, {"--at", "1989-12-20", "--field", field_text});
    ASSERT_EQ(d.run.status, 0) << d.run.err;
    expect_well_formed(scratch, d.svg_path);
    const auto row = row_at(table, table.rows[8].jd);
    ASSERT_EQ(row, 8u);  // 1989 Dec 20
    const Chart chart = draw_chart(table, {}, {.finder_row = row, .field_degrees = field});
    const Frame& f = chart.frame;
    // The object's place at the middle of the area.
    const SkyPlace at = place_from_hours_degrees(table.rows[8].ra_hours, table.rows[8].dec_degrees);
    const Pixel c = to_pixel(f, at);
    EXPECT_NEAR(c.x, kFinderArea.left + kFinderArea.width / 2.0, 0.01);
    EXPECT_NEAR(c.y, kFinderArea.top + kFinderArea.height / 2.0, 0.01);
    // The field across the middle.
    const double mid_y = kFinderArea.top + kFinderArea.height / 2.0;
    const double across = separation(from_pixel(f, {kFinderArea.left, mid_y}),
                                     from_pixel(f, {kFinderArea.left + kFinderArea.width, mid_y}));
    EXPECT_NEAR(across / kRadiansPerDegree, field, 1e-6 * field);
    // The scale bar, measured on the sky through the inverse projection
    // (it lies off the centre, where the scale has grown a little).
    ASSERT_TRUE(chart.scale_bar);
    const ScaleBar& bar = *chart.scale_bar;
    const double bar_angle = separation(from_pixel(f, bar.from), from_pixel(f, bar.to));
    EXPECT_NEAR(bar_angle / kRadiansPerDegree, bar.degrees, 0.01 * bar.degrees);
    EXPECT_LE(bar.degrees, field / 4.0);
    EXPECT_NE(d.run.out.find(">" + bar.text + "</text>"), std::string::npos);
    // North up, east left at this declination (+25 degrees).
    EXPECT_NEAR(chart.north.y, -1.0, 0.01);
    EXPECT_NEAR(chart.east.x, -1.0, 0.01);
    EXPECT_NE(
        d.run.out.find("The object on 1989 Dec 20: RA 5h 50.6m, Dec +25\u00b0 43\u2032, V 6.7"),
        std::string::npos);
    // The neighbouring rows: the path runs through the view beyond the object.
    EXPECT_LT(chart.panels[0].first_row, 8u);
    EXPECT_GT(chart.panels[0].last_row, 8u);
  }
  // Near the pole north still points to the pole.
  const std::string polar = testing::table_text(
      "POLAR", {{.day = 1, .ra_hours = 3, .dec_degrees = 89, .dec_minutes = 50.0},
                {.day = 2, .ra_hours = 9, .dec_degrees = 89, .dec_minutes = 40.0}});
  const Table polar_table = table_of(read_table(polar));
  const Chart by_pole = draw_chart(polar_table, {}, {.finder_row = 0, .field_degrees = 2.0});
  const Pixel pole = to_pixel(by_pole.frame, {0.0, std::numbers::pi / 2.0});
  const Pixel centre = to_pixel(by_pole.frame, place_from_hours_degrees(3.0, 89.0 + 50.0 / 60.0));
  const double to_pole = std::hypot(pole.x - centre.x, pole.y - centre.y);
  EXPECT_NEAR(by_pole.north.x, (pole.x - centre.x) / to_pole, 0.01);
  EXPECT_NEAR(by_pole.north.y, (pole.y - centre.y) / to_pole, 0.01);

  struct Case {
    std::vector<std::string> args;
    const char* words;
  };
  const Case cases[] = {
      {{"--at", "1989-12-21"}, "the table has no row of that date (1989 Oct 1 to 1990 Mar 10)"},
      {{"--at", "1989-13-01"}, "--at wants a date"},
      {{"--at", "20 Dec 1989"}, "--at wants a date"},
      {{"--at", "1989-12-2.5"}, "--at wants a date"},
      {{"--at", "1989-12-20T24:00"}, "--at wants a date"},
      {{"--at", "1989-12-1e1"}, "--at wants a date"},
      {{"--at", "1582-10-10"}, "--at wants a date"},
      {{"--at", "1989-12-20", "--field", "0.5"}, "--field wants degrees"},
      {{"--field", "5"}, "--field needs --at"},
  };
  // Every form of a date that mpeph takes names the same row.
  const std::string plain = draw(scratch, text, {"--at", "1989-12-20"}).run.out;
  for (const char* same : {"1989-12-20.0", "1989-12-20T00:00", "1989-12-20T00:00:00"}) {
    const Drawn d = draw(scratch, text, {"--at", same});
    EXPECT_EQ(d.run.status, 0) << same << ": " << d.run.err;
    EXPECT_EQ(d.run.out, plain) << same;
  }
  for (const Case& c : cases) {
    const Drawn d = draw(scratch, text, c.args);
    EXPECT_EQ(d.run.status, 2) << c.words;
    EXPECT_NE(d.run.err.find(c.words), std::string::npos) << d.run.err;
    EXPECT_TRUE(d.run.out.empty());
  }
}

// --label-every N labels every N-th row (where a label has room); without
// it the labels do not overlap.
TEST(Labels, EveryNthRowAndNoOverlap) {
  const Table table = table_of(read_table(testing::ceres_table()));
  const Chart every_four = draw_chart(table, {}, {.label_every = 4});
  EXPECT_EQ(every_four.label_every, 4);
  for (const std::size_t row : every_four.labelled_rows) {
    EXPECT_TRUE(row % 4 == 0 || row == table.rows.size() - 1) << row;
  }
  EXPECT_GE(every_four.labelled_rows.size(), 4u);
  const Chart chosen = draw_chart(table, {}, {});
  EXPECT_GE(chosen.labelled_rows.size(), 3u);
  EXPECT_EQ(chosen.labelled_rows.front(), 0u);
}

}  // namespace
}  // namespace mpeph::chart
