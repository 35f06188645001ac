// Real element sets of the same objects at different epochs, both from fits
// to observations that the planets perturb: the first set integrated with
// the planets to the second one's epoch lands where the second set puts the
// object, where two-body motion misses it by 100" or more.
//
// Sources (Debian packages; a test whose file is absent is skipped):
//  - stellarium-data, /usr/share/stellarium/data/ssystem_minor.ini: MPC
//    osculating elements of epochs 2016-2017 (ecliptic and equinox J2000.0);
//  - kstars-data, /usr/share/kstars/asteroids.dat: JPL Small-Body Database
//    elements of 2022 August 9 (MJD 59800); comets.dat: JPL elements of each
//    comet's own epoch; cometels.json.gz: the MPC's CometEls of 2022
//    (epoch 2022 August 24);
//  - the MPC line of (1566) Icarus of 2025 November 21 that mpeph-els's help
//    and README quote.
// The figure is the angle between the two heliocentric positions at the
// second epoch, seen from the Sun.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "perturbed/force.h"
#include "perturbed/start.h"
#include "perturbed/trajectory.h"
#include "planets/planet_cache.h"
#include "time/calendar.h"
#include "time/delta_t.h"

namespace mpeph::perturbed {
namespace {

constexpr const char* kStellarium = "/usr/share/stellarium/data/ssystem_minor.ini";
constexpr const char* kKstarsAsteroids = "/usr/share/kstars/asteroids.dat";
constexpr const char* kKstarsComets = "/usr/share/kstars/comets.dat";
constexpr const char* kCometEls = "/usr/share/kstars/cometels.json.gz";
constexpr double kMjdZero = 2400000.5;

struct Elements {
  EclipticElements conic;
  double epoch = 0.0;
};

std::optional<std::string> file_text(const std::string& command_or_path, bool piped) {
  if (piped) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command_or_path.c_str(), "r"), pclose);
    if (!pipe) return std::nullopt;
    std::string text;
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe.get())) > 0;) {
      text.append(block, n);
    }
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
  }
  std::ifstream in(command_or_path);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double number(const std::string& text) { return std::stod(text); }

// A section of stellarium's ini file: key = value lines after "[name]".
std::optional<Elements> stellarium_asteroid(const std::string& ini, const std::string& section) {
  const std::size_t at = ini.find("\n[" + section + "]");
  if (at == std::string::npos) return std::nullopt;
  const std::size_t end = ini.find("\n[", at + 2);
  std::istringstream lines(ini.substr(at, end - at));
  std::string line;
  double a = 0, e = 0, m = 0, w = 0, node = 0, i = 0, epoch = 0;
  while (std::getline(lines, line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    key.erase(key.find_last_not_of(' ') + 1);
    const double v = std::atof(line.c_str() + eq + 1);
    if (key == "orbit_SemiMajorAxis") a = v;
    if (key == "orbit_Eccentricity") e = v;
    if (key == "orbit_MeanAnomaly") m = v;
    if (key == "orbit_ArgOfPericenter") w = v;
    if (key == "orbit_AscendingNode") node = v;
    if (key == "orbit_Inclination") i = v;
    if (key == "orbit_Epoch") epoch = v;
  }
  return Elements{minor_planet_elements(a, e, m, epoch, w, node, i), epoch};
}

// The fields of the JSON row that begins with the quoted name.
std::vector<std::string> json_row(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("[\"" + name + "\"");
  if (at == std::string::npos) return {};
  const std::size_t end = json.find(']', at);
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t k = at + 1; k < end; ++k) {
    const char c = json[k];
    if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else if (c != '"') {
      field.push_back(c);
    }
  }
  fields.push_back(field);
  return fields;
}

// asteroids.dat: full_name, neo, H, G, diameter, extent, albedo, rot_per,
// orbit_id, epoch_mjd, e, a, q, i, om, w, ma, ...
std::optional<Elements> kstars_asteroid(const std::string& json, const std::string& name) {
  const std::vector<std::string> f = json_row(json, name);
  if (f.size() < 17) return std::nullopt;
  const double epoch = number(f[9]) + kMjdZero;
  return Elements{minor_planet_elements(number(f[11]), number(f[10]), number(f[16]), epoch,
                                        number(f[15]), number(f[14]), number(f[13])),
                  epoch};
}

// comets.dat: full_name, epoch.mjd, q, e, i, w, om, tp, ...
std::optional<Elements> kstars_comet(const std::string& json, const std::string& name) {
  const std::vector<std::string> f = json_row(json, name);
  if (f.size() < 8) return std::nullopt;
  EclipticElements c{number(f[2]), number(f[3]), number(f[7]),
                     number(f[5]), number(f[6]), number(f[4])};
  return Elements{c, number(f[1]) + kMjdZero};
}

// cometels.json: one object per comet, its fields by name.
std::optional<Elements> cometels(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"Designation_and_name\": \"" + name + "\"");
  if (at == std::string::npos) return std::nullopt;
  const std::size_t begin = json.rfind('{', at);
  const std::size_t end = json.find('}', at);
  const std::string object = json.substr(begin, end - begin);
  const auto field = [&object](const std::string& key) {
    const std::size_t k = object.find("\"" + key + "\": ");
    return std::atof(object.c_str() + k + key.size() + 4);
  };
  const auto jd = [](double y, double m, double d) {
    // The Julian Date of a Gregorian calendar date (Meeus, chapter 7).
    if (m <= 2) {
      y -= 1;
      m += 12;
    }
    const double a = std::floor(y / 100);
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + 2 - a +
           std::floor(a / 4) - 1524.5;
  };
  EclipticElements c{
      field("Perihelion_dist"),
      field("e"),
      jd(field("Year_of_perihelion"), field("Month_of_perihelion"), field("Day_of_perihelion")),
      field("Peri"),
      field("Node"),
      field("i")};
  return Elements{c, jd(field("Epoch_year"), field("Epoch_month"), field("Epoch_day"))};
}

// (1566) Icarus, the MPC line of 2025 November 21 (packed epoch K25BL).
Elements icarus_2025() {
  const double epoch = 2461000.5;  // 2025 November 21.0 TT
  return Elements{
      minor_planet_elements(1.0780378, 0.8270057, 153.07893, epoch, 31.43821, 87.95243, 22.80320),
      epoch};
}

double arcseconds_between(const Vector3& a, const Vector3& b) {
  return norm(a - b) / norm(b) / astro::kRadiansPerArcsecond;
}

struct Miss {
  double two_body = 0.0;
  double perturbed = 0.0;
};

Miss miss(const Elements& from, const Elements& to, const ForceModel& model,
          planets::PlanetCache& cache) {
  const Conic start = equatorial_conic(from.conic);
  const Conic end = equatorial_conic(to.conic);
  Trajectory motion(model, cache, from.epoch, sun_state(start, from.epoch));
  const Vector3 truth = sun_state(end, to.epoch).position;
  return Miss{arcseconds_between(sun_state(start, to.epoch).position, truth),
              arcseconds_between(motion.position(to.epoch), truth)};
}

struct Pair {
  const char* object;
  const char* kind;
  std::optional<Elements> from;
  std::optional<Elements> to;
  double within;             // arcseconds, with the planets
  double two_body_at_least;  // arcseconds: two-body motion misses by this much or more
};

class RealPairs : public ::testing::Test {
 protected:
  void SetUp() override {
    stellarium_ = file_text(kStellarium, false);
    asteroids_ = file_text(kKstarsAsteroids, false);
    comets_ = file_text(kKstarsComets, false);
    cometels_ = file_text(std::string("gzip -dc ") + kCometEls + " 2>/dev/null", true);
    if (!stellarium_) GTEST_SKIP() << "stellarium-data is not installed (" << kStellarium << ")";
    if (!asteroids_ || !comets_ || !cometels_) {
      GTEST_SKIP() << "kstars-data is not installed (" << kKstarsAsteroids << ")";
    }
  }

  std::vector<Pair> pairs() const {
    const std::string& st = *stellarium_;
    const std::string& ks = *asteroids_;
    return {
        {"(1) Ceres", "main belt", stellarium_asteroid(st, "1ceres"),
         kstars_asteroid(ks, "     1 Ceres (A801 AA)"), 1.0, 100.0},
        {"(2) Pallas", "main belt", stellarium_asteroid(st, "2pallas"),
         kstars_asteroid(ks, "     2 Pallas (A802 FA)"), 1.0, 100.0},
        {"(3) Juno", "main belt", stellarium_asteroid(st, "3juno"),
         kstars_asteroid(ks, "     3 Juno (A804 RA)"), 1.0, 100.0},
        {"(4) Vesta", "main belt", stellarium_asteroid(st, "4vesta"),
         kstars_asteroid(ks, "     4 Vesta (A807 FA)"), 1.0, 90.0},
        {"(243) Ida", "main belt", stellarium_asteroid(st, "243ida"),
         kstars_asteroid(ks, "   243 Ida (A884 SB)"), 1.0, 100.0},
        {"(21) Lutetia", "main belt", stellarium_asteroid(st, "21lutetia"),
         kstars_asteroid(ks, "    21 Lutetia (A852 VA)"), 1.0, 100.0},
        {"(433) Eros", "near-Earth", stellarium_asteroid(st, "433eros"),
         kstars_asteroid(ks, "   433 Eros (A898 PA)"), 1.0, 100.0},
        {"(90377) Sedna", "distant", stellarium_asteroid(st, "90377sedna"),
         kstars_asteroid(ks, " 90377 Sedna (2003 VB12)"), 5.0, 30.0},
        {"(136199) Eris", "distant", stellarium_asteroid(st, "136199eris"),
         kstars_asteroid(ks, "136199 Eris (2003 UB313)"), 5.0, 30.0},
        {"(136472) Makemake", "distant", stellarium_asteroid(st, "136472makemake"),
         kstars_asteroid(ks, "136472 Makemake (2005 FY9)"), 12.0, 30.0},
        {"(50000) Quaoar", "distant", stellarium_asteroid(st, "50000quaoar"),
         kstars_asteroid(ks, " 50000 Quaoar (2002 LM60)"), 1.0, 30.0},
        {"(1566) Icarus", "near-Sun", stellarium_asteroid(st, "1566icarus"), icarus_2025(), 0.5,
         50.0},
        {"2P/Encke", "near-Sun comet", kstars_comet(*comets_, "    2P/Encke"),
         cometels(*cometels_, "2P/Encke"), 1.0, 1000.0},
        {"9P/Tempel 1", "comet", kstars_comet(*comets_, "    9P/Tempel 1"),
         cometels(*cometels_, "9P/Tempel"), 20.0, 1000.0},
        {"88P/Howell", "comet", kstars_comet(*comets_, "   88P/Howell"),
         cometels(*cometels_, "88P/Howell"), 30.0, 500.0},
    };
  }

  std::optional<std::string> stellarium_, asteroids_, comets_, cometels_;
};

// Measured (arcseconds, two-body / with the planets): the main belt 100-2000
// / 0.02-0.66, Eros 1076 / 0.25; Icarus 58 / 0.22 (1.07 without the
// relativistic term); the distant objects 35-87 / 0.8-9.3, where the two
// catalogues' fits differ by more than the planets move them; comets 900-3300
// / 0.8 (Encke) to 23, the rest their non-gravitational forces.
TEST_F(RealPairs, ThePlanetsBringTheFirstSetToTheSecond) {
  planets::PlanetCache cache;
  const ForceModel model = standard_model();
  for (const Pair& p : pairs()) {
    ASSERT_TRUE(p.from && p.to) << p.object << ": not found in its catalogue";
    const Miss m = miss(*p.from, *p.to, model, cache);
    std::printf("%-18s %-14s %.1f years: two-body %9.1f\", with the planets %6.3f\"\n", p.object,
                p.kind, (p.to->epoch - p.from->epoch) / 365.25, m.two_body, m.perturbed);
    EXPECT_GE(m.two_body, p.two_body_at_least) << p.object << ": two-body motion should miss";
    EXPECT_LT(m.perturbed, p.within) << p.object;
  }
}

// Icarus, 0.19 AU from the Sun at perihelion, needs the Sun's relativistic
// term to land within 0.5": without it the pair is 1.07" apart.
TEST_F(RealPairs, ANearSunOrbitNeedsTheRelativisticTerm) {
  planets::PlanetCache cache;
  ForceModel model = standard_model();
  const std::optional<Elements> from = stellarium_asteroid(*stellarium_, "1566icarus");
  ASSERT_TRUE(from);
  const double with = miss(*from, icarus_2025(), model, cache).perturbed;
  model.relativity = false;
  const double without = miss(*from, icarus_2025(), model, cache).perturbed;
  EXPECT_LT(with, 0.5);
  EXPECT_GT(without, 0.8);
}

// The planets' theory: every planet from VSOP87, from plan94, or the chosen
// mixture (VSOP87 for the giants, plan94 for Mercury, Venus and Mars); the
// figures say what each costs in the places.
TEST_F(RealPairs, WhatThePlanetsTheoryCosts) {
  const ForceModel model = standard_model();
  struct Named {
    const char* name;
    planets::Theory theory;
  };
  const Named theories[] = {{"VSOP87", planets::vsop87_theory()},
                            {"plan94", planets::plan94_theory()},
                            {"chosen", planets::default_theory()}};
  std::vector<double> chosen;
  std::vector<double> vsop;
  for (const Named& t : theories) {
    planets::PlanetCache cache(t.theory);
    std::printf("%-7s", t.name);
    for (const Pair& p : pairs()) {
      if (!p.from || !p.to) continue;
      const double figure = miss(*p.from, *p.to, model, cache).perturbed;
      std::printf(" %.3f", figure);
      if (t.name[0] == 'c') chosen.push_back(figure);
      if (t.name[0] == 'V') vsop.push_back(figure);
    }
    std::printf("   (arcseconds, pairs as above)\n");
  }
  ASSERT_EQ(chosen.size(), vsop.size());
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    EXPECT_LT(std::fabs(chosen[k] - vsop[k]), 0.05) << "pair " << k;
  }
}

// What two-body motion costs against time from the epoch: the 2016-2017 sets
// moved by two-body motion and with the planets, the largest angle between the
// two places seen from the Sun up to 3 months, a year, 5 and 20 years from
// the epoch (the figures README.md quotes).  The error grows much faster than
// the time: the 5-year figure is more than 10 times the 3-month one.
TEST_F(RealPairs, TwoBodyErrorGrowsWithTimeFromTheEpoch) {
  planets::PlanetCache cache;
  const ForceModel model = standard_model();
  const double years[] = {0.25, 1.0, 5.0, 20.0};
  for (const char* section :
       {"1ceres", "3juno", "4vesta", "433eros", "1566icarus", "99942apophis", "136199eris"}) {
    const std::optional<Elements> e = stellarium_asteroid(*stellarium_, section);
    ASSERT_TRUE(e) << section;
    const Conic start = equatorial_conic(e->conic);
    Trajectory motion(model, cache, e->epoch, sun_state(start, e->epoch));
    std::printf("%-14s", section);
    double worst = 0.0;
    double days = 0.0;
    std::vector<double> figures;
    for (const double y : years) {
      for (; days <= y * 365.25; days += 2.0) {
        const double jd = e->epoch + days;
        worst = std::fmax(worst,
                          arcseconds_between(sun_state(start, jd).position, motion.position(jd)));
      }
      figures.push_back(worst);
      std::printf("  %5.2f years: %9.1f\"", y, worst);
    }
    std::printf("\n");
    EXPECT_GT(figures[2], 10.0 * figures[0]) << section;
  }
}

// (99942) Apophis from its MPC elements of 2017 February 16 through its
// approach of 2029: published (JPL's orbit of 2021, radar included) 2029
// April 13 about 21:46 UT at about 38,000 km from the Earth's centre.  The
// closest approach is found on the dense output: minutes first, then by
// golden-section search.
TEST_F(RealPairs, ApophisPassesTheEarthIn2029AsPublished) {
  const std::optional<Elements> apophis = stellarium_asteroid(*stellarium_, "99942apophis");
  ASSERT_TRUE(apophis);
  planets::PlanetCache cache;
  const ForceModel model = standard_model();
  Trajectory motion(model, cache, apophis->epoch,
                    sun_state(equatorial_conic(apophis->conic), apophis->epoch));
  const auto distance = [&](double jd) {
    return norm(motion.position(jd) - cache.position(planets::Body::earth, jd));
  };
  const double published_tt =
      time::ut_to_tt(time::calendar_to_jd(2029, 4, 13.0) + 21.0 / 24.0 + 46.0 / 1440.0);
  double best = published_tt - 1.0;
  for (double jd = published_tt - 1.0; jd <= published_tt + 1.0; jd += 1.0 / 1440.0) {
    if (distance(jd) < distance(best)) best = jd;
  }
  double lo = best - 1.0 / 1440.0, hi = best + 1.0 / 1440.0;
  constexpr double kGolden = 0.6180339887498949;
  while (hi - lo > 1e-7) {
    const double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
    (distance(a) < distance(b) ? hi : lo) = distance(a) < distance(b) ? b : a;
  }
  const double closest_tt = 0.5 * (lo + hi);
  const double km = distance(closest_tt) * 149597870.7;
  const double minutes = (closest_tt - published_tt) * 1440.0;
  // Two-body motion from the same elements, for comparison.
  const Conic start = equatorial_conic(apophis->conic);
  const double two_body_km = norm(sun_state(start, closest_tt).position -
                                  cache.position(planets::Body::earth, closest_tt)) *
                             149597870.7;
  std::printf(
      "Apophis from its 2017 elements: closest %.0f km, %+.1f minutes from 21:46 UT; "
      "two-body motion passes %.0f km away then\n",
      km, minutes, two_body_km);
  EXPECT_LT(std::fabs(minutes), 5.0);
  EXPECT_NEAR(km, 38000.0, 700.0);
  EXPECT_GT(two_body_km, 1e6);
}

}  // namespace
}  // namespace mpeph::perturbed
