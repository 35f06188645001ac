// The read-back criterion on a table of published records of every kind:
// each converted line, read by mpeph's own element reader and moved by
// mpeph's own two-body motion, stays within 0.1" (seen from the Sun) of the
// source orbit moved by the independent two-body computation of this test,
// at the source epoch and a year either side.
#include "els/read_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "astro/geocentric.h"
#include "astro/solar.h"
#include "astro/two_body.h"
#include "checked/checked_math.h"
#include "elements/element_record.h"
#include "els/convert.h"
#include "els/reference_orbit.h"
#include "time/calendar.h"

namespace {

using namespace mpeph::els::testing;

constexpr double kArcsecondsPerRadian = 206264.80624709636;
constexpr double kYear = 365.25;
constexpr double kLimit = 0.1;  // arcseconds

struct Record {
  const char* kind;
  const char* line;
};

// Where the records come from: the three marked "mpc-formats.md" are the
// MPC's published lines quoted there.  The others are written in the MPC's
// formats with the elements of the named objects as they are widely
// published, to the digits the formats print (there is no network access
// here to copy them from the catalogue files; n is Kepler's of a, as the MPC
// prints it).  The designation forms without a famous object (~000a,
// _QC0000, PLS2040, T1S3138, J95X00A, A/2019 Q4) carry made-up orbits.
const Record kRecords[] = {
    {"numbered, from mpc-formats.md",
     "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
     "0.88054806   1.0780378"},
    {"numbered, from mpc-formats.md",
     "02102   16.00  0.15 K25BL 347.35567   61.49853   94.35226   64.00516  0.2993501  "
     "0.67264934   1.2900610"},
    {"number from 100000: (101955) Bennu",
     "A1955   20.21  0.15 K25BL 101.70412   66.22307    2.06087    6.03494  0.2037450  "
     "0.82497119   1.1259269"},
    {"number from 100000, slow: (136199) Eris",
     "D6199   -1.20  0.15 K25BL 211.03741  151.63912   35.95141   44.04032  0.4406971  "
     "0.00175784  67.9960135"},
    {"number from 620000 (~000a = 620036)",
     "~000a   17.80  0.15 K25BL  12.34567  100.00001  200.00002   10.00003  0.1500000  "
     "0.22215619   2.7000000"},
    {"provisional 1925-1999",
     "J95X00A 15.20  0.15 K25BL 250.00011   30.00012   40.00013    5.00014  0.0800000  "
     "0.18503518   3.0500000"},
    {"provisional from 2000: 2024 YR4",
     "K24Y04R 23.92  0.15 K25BL  40.12345  134.36176  271.37132    3.40814  0.6615779  "
     "0.24696734   2.5159946"},
    {"extended provisional (_QC0000 = 2026 CA620)",
     "_QC0000 21.00  0.15 K25BL 300.00021   20.00022   10.00023    2.00024  0.3000000  "
     "0.40812699   1.8000000"},
    {"survey P-L",
     "PLS2040 16.10  0.15 K25BL  77.77777   88.88888   99.99999   11.11111  0.1111111  "
     "0.18503518   3.0500000"},
    {"survey T-1",
     "T1S3138 16.40  0.15 K25BL  33.33333   44.44444   55.55555    6.66666  0.2222222  "
     "0.19452304   2.9500000"},
    {"numbered periodic comet, from mpc-formats.md",
     "0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629"
     "   4.0  6.0  109P/Swift-Tuttle"},
    {"short-period comet: 2P/Encke",
     "0002P         2023 10 22.7452  0.339290  0.847037  186.5435  334.1909   11.3507  20231018"
     "  14.0  4.0  2P/Encke"},
    {"retrograde comet: 1P/Halley",
     "0001P         1986 02  9.4589  0.587104  0.967277  111.8657   59.3994  162.1877  19860219"
     "   5.5  8.0  1P/Halley"},
    {"comet fragment: 73P-B",
     "0073P      b  2006 06  7.8944  0.939329  0.693076  198.8056   69.8923   11.3966  20060622"
     "  14.5  8.0  73P-B/Schwassmann-Wachmann"},
    {"interstellar: 1I/'Oumuamua",
     "0001I         2017 09  9.4886  0.255240  1.201133  241.8102   24.5969  122.7417  20171123"
     "  23.4  2.0  1I/`Oumuamua"},
    {"comet from 2000, near-parabolic hyperbola: C/2023 A3",
     "    CK23A030  2024 09 27.7405  0.391425  1.000105  308.4916   21.5594  139.1136  20240920"
     "   8.0  3.2  C/2023 A3 (Tsuchinshan-ATLAS)"},
    {"parabola 1925-1999, no epoch: C/1989 X1",
     "    CJ89X010  1990 04 09.9138  0.349428  1.000000   61.5709   75.3043   58.9370"
     "             6.0  4.0"},
    {"hyperbola 1925-1999: C/1980 E1",
     "    CJ80E010  1982 03 12.5000  3.363900  1.057300  135.0000  114.6000    1.6600  19820315"
     "   5.0  4.0"},
    // Sungrazing parabolas far from perihelion (made-up orbits): Gauss's
    // cubic then needs more than Newton's 21 corrections.
    {"sungrazing parabola 9 years out: q = 0.001 AU, epoch 2002",
     "    CJ92Y010  1992 12 18.0000  0.001000  1.000000  100.0000   50.0000  144.0000  20020101"
     "  12.0  4.0"},
    {"Kreutz-like sungrazer 39 years out: q = 0.005 AU, epoch 2032",
     "    CJ93E010  1993 03 01.0000  0.005000  1.000000   86.0000    7.0000  144.0000  20320101"
     "  10.0  4.0"},
    // From the MPC's CometEls of 2022 August 24 as Debian's kstars-data
    // ships it (/usr/share/kstars/cometels.json.gz), written in its columns.
    {"long-period comet, a = 177 AU: C/1995 O1 Hale-Bopp",
     "    CJ95O010  1997 03 29.6466  0.890662  0.994972  130.4139  282.7613   89.2742  20220824"
     "  -2.0  4.0  C/1995 O1 (Hale-Bopp)"},
    {"periodic comet, perihelion 2027 (beyond the day field of a 1999 epoch): 359P",
     "0359P         2027 08 21.7605  3.135683  0.324203  200.2447  149.7546   10.2668  20220824"
     "  13.5  4.0  359P/LONEOS"},
    {"comet ellipse of q >= 10 AU, a = 16 AU: 167P/CINEOS",
     "0167P         2001 05  8.5678 11.849449  0.270492  344.7611  295.7105   19.1094  20220824"
     "   9.5  2.0  167P/CINEOS"},
    {"hyperbola of q >= 10 AU, perihelion 2031: C/2014 UN271",
     "    CK14UR1N  2031 01 23.5128 10.942819  1.000293  326.2781  189.8984   95.4304  20220824"
     "   2.5  3.2  C/2014 UN271 (Bernardinelli-Bernstein)"},
    {"asteroidal orbit of the comet law's least slope: A/2019 G2",
     "    AK19G020  2019 12  9.1979  2.292527  0.995334   82.6133  208.1563  159.2110  20220824"
     "  16.5  2.0  A/2019 G2"},
    // A minor planet of a >= 100 AU and q < 10 AU (made up, of the kind of
    // the damocloid 2005 VX3; n = k a^-1.5).
    {"minor planet of a = 250 AU",
     "K05V03X 14.00  0.15 K25BL 359.10000  160.00000  200.00000  112.00000  0.9900000  "
     "0.00024934 250.0000000"},
    {"asteroidal orbit: A/2019 Q4",
     "    AK19Q040  2019 08 20.5000  2.300000  0.550000   45.0000  150.0000   30.0000  20190901"
     "  16.0  4.0  A/2019 Q4"},
};

double columns(const std::string& line, std::size_t first, std::size_t last) {
  return std::stod(line.substr(first - 1, last - first + 1));
}

// The source orbit and its epoch, read from the columns of the published
// formats by this test itself.
struct Source {
  J2000Orbit orbit;
  double epoch;
};

Source source_of(const std::string& line) {
  if (line[14] == ' ' || line.substr(20, 5) == "K25BL") {
    // Minor planet; every record here has the epoch K25BL, 2025 November 21.0 TT
    // (JD 2461000.5).  T = epoch - M / n with n = k a^-1.5.
    const double epoch = 2461000.5;
    const double a = columns(line, 93, 103), e = columns(line, 71, 79);
    const double n = kK / std::pow(a, 1.5) / kDeg;
    double m = columns(line, 27, 35);
    if (m > 180.0) m -= 360.0;
    return {{columns(line, 38, 46), columns(line, 49, 57), columns(line, 60, 68), e, (1.0 - e) * a,
             epoch - m / n},
            epoch};
  }
  const double t =
      mpeph::time::calendar_to_jd(static_cast<int>(columns(line, 15, 18)),
                                  static_cast<int>(columns(line, 20, 21)), columns(line, 23, 29));
  const std::string epoch_text = line.substr(81, 8);
  const double epoch = epoch_text == "        "
                           ? t
                           : mpeph::time::calendar_to_jd(std::stoi(epoch_text.substr(0, 4)),
                                                         std::stoi(epoch_text.substr(4, 2)),
                                                         std::stod(epoch_text.substr(6, 2)));
  return {{columns(line, 52, 59), columns(line, 62, 69), columns(line, 72, 79),
           columns(line, 42, 49), columns(line, 31, 39), t},
          epoch};
}

// The worst distance between mpeph's position from the ELS.IN line and the
// source's, seen from the Sun (arcseconds).
double worst_arcseconds(const std::string& els_line, const Source& s) {
  const auto read = mpeph::elements::read_element_record(els_line);
  EXPECT_EQ(read.outcome, mpeph::elements::RecordOutcome::accepted) << els_line;
  const auto& el = read.elements;
  const mpeph::astro::OrbitGeometry g = mpeph::astro::orbit_geometry(el.orbit);
  double worst = 0.0;
  for (const double t : {s.epoch - kYear, s.epoch, s.epoch + kYear}) {
    mpeph::checked::clear_float_flags();
    const mpeph::astro::Vector3 m = mpeph::astro::two_body_position(
        g.q, g.e, t - g.perihelion_jd, g.orientation.p, g.orientation.q, mpeph::astro::kGaussK);
    const Vec x = heliocentric_1950(s.orbit, t);
    const Vec d{m.x - x.x, m.y - x.y, m.z - x.z};
    worst = std::max(worst, norm(d) / norm(x) * kArcsecondsPerRadian);
  }
  return worst;
}

struct Figure {
  std::string kind;
  double independent, own;
};

void print_figures(const char* title, const std::vector<Figure>& figures) {
  std::printf("%s\n", title);
  for (const Figure& f : figures) {
    std::printf("  %-55s %10.4f\" (mpeph-els: %.4f\")\n", f.kind.c_str(), f.independent, f.own);
  }
}

TEST(ReadBack, EveryKindPassesInTheDefaultLayout) {
  std::vector<Figure> figures;
  for (const Record& r : kRecords) {
    const auto converted = mpeph::els::convert_mpc_line(r.line, {});
    const auto* c = std::get_if<mpeph::els::ConvertedLine>(&converted);
    ASSERT_NE(c, nullptr) << r.kind << ": " << std::get<mpeph::els::FieldError>(converted).reason;
    EXPECT_EQ(c->text.size(), 94u) << r.kind;
    EXPECT_EQ(c->text[72], '.') << r.kind;
    const double figure = worst_arcseconds(c->text, source_of(r.line));
    EXPECT_LE(figure, kLimit) << r.kind << "\n" << c->text;
    // The converter's own figure agrees with this one (both far below the
    // limit, or within a tenth of it).
    EXPECT_NEAR(c->read_back_arcseconds, figure, 0.01) << r.kind;
    for (const auto& w : c->warnings) {
      EXPECT_EQ(w.find("read back"), std::string::npos) << r.kind << ": " << w;
    }
    figures.push_back({r.kind, figure, c->read_back_arcseconds});
  }
  print_figures("read-back figures, packed layout:", figures);
}

TEST(ReadBack, NamedLayoutStatesItsFigure) {
  mpeph::els::ConvertOptions options;
  options.named = true;
  std::vector<Figure> figures;
  for (const Record& r : kRecords) {
    const auto converted = mpeph::els::convert_mpc_line(r.line, options);
    const auto* c = std::get_if<mpeph::els::ConvertedLine>(&converted);
    ASSERT_NE(c, nullptr) << r.kind;
    const double figure = worst_arcseconds(c->text, source_of(r.line));
    EXPECT_NEAR(c->read_back_arcseconds, figure, 0.01 + 0.01 * figure) << r.kind;
    const bool stated = std::any_of(c->warnings.begin(), c->warnings.end(), [](const auto& w) {
      return w.find("read back by mpeph") != std::string::npos;
    });
    EXPECT_EQ(stated, figure > kLimit) << r.kind;
    figures.push_back({r.kind, figure, c->read_back_arcseconds});
  }
  print_figures("read-back figures, named layout:", figures);
}

// A line on which mpeph's row ends in a report at one of the read-back's
// dates is not written: this orbit (a = 0.5 AU, e = 0, in the ecliptic)
// stands between the Sun and the Earth at its epoch, 2025 November 21.0, at
// a phase angle beyond 179.98 degrees, where both phase functions vanish.
// Ten degrees further along it is written.
TEST(ReadBack, LineOnWhichMpephsRowEndsInAReportIsNotWritten) {
  const std::string conjunction =
      "00433   16.53  0.15 K25BL   0.00000   58.58000    0.00000    0.00000  0.0000000  "
      "2.78771946   0.5000000";
  const auto refused = mpeph::els::convert_mpc_line(conjunction, {});
  const auto* e = std::get_if<mpeph::els::FieldError>(&refused);
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->reason.find("mpeph would end with the error report 2105 for the date 2025 11 "
                           "21.00000"),
            std::string::npos)
      << e->reason;
  std::string further = conjunction;
  further.replace(37, 9, " 68.58000");
  EXPECT_TRUE(
      std::holds_alternative<mpeph::els::ConvertedLine>(mpeph::els::convert_mpc_line(further, {})));
}

// What a figure means: the limit of 0.1" passes, up to 1" (60" in the named
// layout) it is a warning, beyond, the line is refused; a figure beyond a
// degree is no angle, and is told as the gap in AU.
TEST(ReadBack, FiguresAreToldAsWhatTheyAreAndLargeOnesRefuseTheLine) {
  using mpeph::els::ReadBack;
  using mpeph::els::ReadBackVerdict;
  struct Case {
    double arcseconds, gap_au, distance_au;
    bool named;
    ReadBackVerdict verdict;
    const char* words;
  };
  const Case cases[] = {
      {0.05, 6e-6, 24.4, false, ReadBackVerdict::pass, "0.05\""},
      {0.5, 6e-5, 24.4, false, ReadBackVerdict::warning, "0.5\""},
      {1.5, 2e-4, 24.4, false, ReadBackVerdict::refused, "1.5\""},
      {16.9, 2e-3, 24.4, true, ReadBackVerdict::warning, "16.9\""},
      {61.0, 7e-3, 24.4, true, ReadBackVerdict::refused, "61\""},
      // The sungrazer of q = 0.001 AU before Gauss's cubic was mended:
      // 46.7 AU off at 24.4 AU from the Sun.
      {3.95e5, 46.7, 24.4, false, ReadBackVerdict::refused, "46.7 AU (at 24.4 AU from the Sun)"},
      {INFINITY, NAN, 24.4, true, ReadBackVerdict::refused,
       "an unknown distance (mpeph's place is not a number)"},
  };
  for (const Case& c : cases) {
    ReadBack back;
    back.read = true;
    back.worst_arcseconds = c.arcseconds;
    back.worst_gap_au = c.gap_au;
    back.worst_distance_au = c.distance_au;
    EXPECT_EQ(mpeph::els::read_back_verdict(back, c.named), c.verdict) << c.arcseconds;
    EXPECT_EQ(mpeph::els::read_back_figure_words(back), c.words);
  }
}

// The Sun's places kept from line to line are the Sun's own, to the bit,
// whatever the order in which the dates come back.
TEST(ReadBack, SunPlacesKeptBetweenLinesAreTheSunsOwn) {
  mpeph::els::SunPlaces suns;
  for (const double jd : {2461000.5, 2460635.25, 2461365.75, 2461000.5, 2447800.5, 2460635.25,
                          2461365.75, 2461000.5, 2447800.5}) {
    const mpeph::astro::Vector3 kept = suns.at(jd);
    mpeph::checked::clear_float_flags();
    const mpeph::astro::Vector3 own = mpeph::astro::solar_position(jd);
    EXPECT_EQ(kept.x, own.x) << jd;
    EXPECT_EQ(kept.y, own.y) << jd;
    EXPECT_EQ(kept.z, own.z) << jd;
  }
}

// The places are kept by date: lines of five epochs, interleaved as a
// catalogue may hold them, compute the Sun once for each date.
TEST(ReadBack, SunPlacesOfInterleavedEpochsAreComputedOnce) {
  mpeph::els::SunPlaces suns;
  const double dates[] = {2461000.5, 2460000.5, 2459000.5, 2458000.5, 2457000.5};
  for (int line = 0; line < 100; ++line) {
    for (const double date : dates) suns.at(date + (line % 3 - 1) * 365.25);
  }
  EXPECT_EQ(suns.computed(), 15u);
}

}  // namespace
