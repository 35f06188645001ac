// Lines that cannot be converted: each names the field at fault.
#include <gtest/gtest.h>

#include <string>

#include "els/convert.h"

namespace {

using mpeph::els::convert_mpc_line;
using mpeph::els::FieldError;

const std::string kIcarus =
    "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
    "0.88054806   1.0780378";
const std::string kSwiftTuttle =
    "0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629"
    "   4.0  6.0  109P/Swift-Tuttle";

// The line with columns first..first+text.size()-1 (from 1) replaced.
std::string with(std::string line, std::size_t first, const std::string& text) {
  return line.replace(first - 1, text.size(), text);
}

struct BadLine {
  const char* what;
  std::string line;
  const char* field;  // the start of the field name reported
};

TEST(BadInput, EveryRejectedLineNamesItsField) {
  const BadLine cases[] = {
      {"empty line", "", "designation"},
      {"unknown designation", with(kIcarus, 1, "?1566"), "designation"},
      {"H not a number", with(kIcarus, 9, "16.5x"), "H"},
      {"H blank", with(kIcarus, 9, "     "), "H"},
      {"bad packed epoch", with(kIcarus, 21, "K25BZ"), "epoch"},
      {"mean anomaly of 360", with(kIcarus, 27, "360.00000"), "mean anomaly"},
      {"negative argument of perihelion", with(kIcarus, 38, " -1.00000"), "argument of perihelion"},
      {"node of 360", with(kIcarus, 49, "360.00000"), "ascending node"},
      {"inclination above 180", with(kIcarus, 60, "180.00001"), "inclination"},
      {"negative eccentricity", with(kIcarus, 71, "-.0100000"), "eccentricity"},
      {"e of 1 in the minor-planet format", with(kIcarus, 71, "1.0000000"), "eccentricity"},
      {"zero mean motion", with(kIcarus, 81, " 0.00000000"), "mean daily motion"},
      {"semimajor axis missing", kIcarus.substr(0, 91), "semimajor axis"},
      {"comet month 13", with(kSwiftTuttle, 20, "13"), "perihelion month"},
      {"comet day not a number", with(kSwiftTuttle, 23, "19.80x7"), "perihelion day"},
      {"comet q of 0", with(kSwiftTuttle, 31, " 0.000000"), "perihelion distance"},
      {"comet negative e", with(kSwiftTuttle, 42, "-.962634"), "eccentricity"},
      {"comet inclination above 180", with(kSwiftTuttle, 72, "213.3770"), "inclination"},
      {"comet epoch not a date", with(kSwiftTuttle, 82, "20241399"), "epoch"},
      // Days past their month's end, which the calendar would move on into
      // the next month without a word (April has 30 days; 1993 is a common
      // year; the packed day U is 30).
      {"comet epoch of April 31", with(kSwiftTuttle, 82, "20240431"), "epoch"},
      {"comet perihelion on February 29 of a common year",
       with(with(kSwiftTuttle, 15, "1993"), 20, "02 29.5000"), "perihelion month"},
      {"packed epoch of February 30", with(kIcarus, 21, "K252U"), "epoch"},
      {"comet bad orbit type", with(kSwiftTuttle, 5, "Q"), "designation"},
      {"e of 3 or more: mpeph's limit", with(kSwiftTuttle, 42, "3.000000"), "eccentricity"},
      // An ellipse of a >= 100 AU goes in by its q, which the packed layout
      // holds below 10 AU only (a = 12 / 0.05 = 240 AU here).
      {"ellipse of q >= 10 AU and a >= 100 AU: the packed layout's limit",
       with(with(kSwiftTuttle, 31, "12.000000"), 42, "0.950000"), "perihelion distance"},
      {"q >= 100 AU: mpeph's limit", with(with(kSwiftTuttle, 31, "100.00000"), 42, "1.100000"),
       "perihelion distance"},
      {"line cut inside the semimajor axis", kIcarus.substr(0, 100), "semimajor axis"},
      {"line cut inside the mean motion", kIcarus.substr(0, 85), "mean daily motion"},
      {"comet line cut before its magnitude", kSwiftTuttle.substr(0, 90), "absolute magnitude"},
      {"H not finite", with(kIcarus, 9, "  nan"), "H"},
      {"e infinite", with(kIcarus, 71, "      inf"), "eccentricity"},
      // Kepler's law gives 0.88054809 for a = 1.0780378 AU (Gaussian constant,
      // by hand); the printed digits allow a difference of about 1.1e-8.
      {"n disagreeing with a", with(kIcarus, 81, " 0.88054906"), "mean daily motion"},
      {"unknown extended designation", with(kIcarus, 1, "_QC00?0"), "designation"},
      // G outside what the (H, G) law takes: mpeph would end with the
      // report 2105 at the first row past 12 degrees of phase (G = -0.99),
      // 82 degrees (-0.30) or 147 degrees (1.50).
      {"G of -0.99", with(kIcarus, 15, "-0.99"), "G"},
      {"G of -0.30", with(kIcarus, 15, "-0.30"), "G"},
      {"G of 1.50", with(kIcarus, 15, " 1.50"), "G"},
      {"G of 1.01", with(kIcarus, 15, " 1.01"), "G"},
      {"G of 1.99", with(kIcarus, 15, " 1.99"), "G"},
  };
  for (const auto& c : cases) {
    const auto r = convert_mpc_line(c.line, {});
    const auto* e = std::get_if<FieldError>(&r);
    ASSERT_NE(e, nullptr) << c.what;
    EXPECT_EQ(e->field.rfind(c.field, 0), 0u)
        << c.what << ": got " << e->field << ": " << e->reason;
    EXPECT_FALSE(e->reason.empty()) << c.what;
    if (std::string_view(c.field) == "designation" && !c.line.empty()) {
      // What was seen is quoted.
      std::string quoted = "\"";
      quoted += c.line.substr(0, 7);
      EXPECT_NE(e->reason.find(quoted), std::string::npos) << e->reason;
    }
    if (!c.line.empty() && c.line.size() < kIcarus.size() && c.line.size() < kSwiftTuttle.size()) {
      EXPECT_NE(e->reason.find("the line ends at column " + std::to_string(c.line.size())),
                std::string::npos)
          << c.what << ": " << e->reason;
    }
  }
}

// The bounds of G that the (H, G) law takes, and G just inside them, are
// converted.
TEST(BadInput, GAtTheBoundsOfThePhaseLawIsConverted) {
  for (const char* g : {"-0.29", " 0.00", " 0.15", " 1.00"}) {
    const auto r = convert_mpc_line(with(kIcarus, 15, g), {});
    const auto* e = std::get_if<FieldError>(&r);
    EXPECT_EQ(e, nullptr) << g << ": " << e->field << ": " << e->reason;
  }
}

// mpeph takes a slope field of 2.0 or more as a comet's n and a smaller one
// as G: a comet slope below 2.0, or a G of 2.0 or more, would get the other
// law, and is an error on its field; the edges themselves pass (for G, the
// phase law's own bound, 1.0).
TEST(BadInput, SlopeOnTheWrongSideOfTwoIsAnErrorOnItsField) {
  const struct {
    const char* what;
    std::string line;
    const char* field;  // nullptr: converted
  } cases[] = {
      {"comet slope 1.9", with(kSwiftTuttle, 97, " 1.9"), "slope parameter (columns 97-100)"},
      {"comet slope 2.0", with(kSwiftTuttle, 97, " 2.0"), nullptr},
      {"comet slope blank", with(kSwiftTuttle, 97, "    "), "slope parameter (columns 97-100)"},
      {"comet line ending before the slope", kSwiftTuttle.substr(0, 95),
       "slope parameter (columns 97-100)"},
      {"G 2.00", with(kIcarus, 15, " 2.00"), "G (columns 15-19)"},
      {"G 1.00", with(kIcarus, 15, " 1.00"), nullptr},
  };
  for (const auto& c : cases) {
    const auto r = convert_mpc_line(c.line, {});
    const auto* e = std::get_if<FieldError>(&r);
    if (c.field == nullptr) {
      EXPECT_EQ(e, nullptr) << c.what << ": " << (e ? e->field + ": " + e->reason : "");
      continue;
    }
    ASSERT_NE(e, nullptr) << c.what;
    EXPECT_EQ(e->field, c.field) << c.what;
    const bool cut = c.line.size() < 97;
    EXPECT_NE(e->reason.find(cut ? "the line ends at column 95" : "2.0"), std::string::npos)
        << c.what << ": " << e->reason;
  }
}

// A value that ELS.IN cannot take is reported on the field of the line the
// user gave, in that line's own columns, with the text seen there.
TEST(BadInput, MessagesNameTheColumnsOfTheLinesOwnFormatAndTheValueSeen) {
  // 2I/Borisov from the MPC's CometEls of 2022 August 24 (kstars-data).
  const std::string borisov =
      "0002I         2019 12  8.5549  2.006548  3.356636  209.1251  308.1480   44.0527  20191223"
      "  11.0  4.0  2I/Borisov";
  // Made up, of the kind of (90377) Sedna: a = 506 AU, q = 75.9 AU.
  const std::string sedna_like =
      "90377    1.50  0.15 K25BL 358.00000  311.30000  144.40000   11.90000  0.8500000  "
      "0.00008659 506.0000000";
  const struct {
    const char* what;
    std::string line;
    const char* field;
    const char* seen;  // quoted in the reason
    const char* why;   // also in the reason
  } cases[] = {
      {"e of 3 or more", borisov, "eccentricity (columns 42-49)", "\"3.356636\"", "e < 3"},
      {"q of 100 AU or more", with(with(kSwiftTuttle, 31, "100.00000"), 42, "1.100000"),
       "perihelion distance (columns 31-39)", "\"100.00000\"", "q < 100 AU"},
      {"comet ellipse of q 12 AU and a 240 AU",
       with(with(kSwiftTuttle, 31, "12.000000"), 42, "0.950000"),
       "perihelion distance (columns 31-39)", "\"12.000000\"", "column 73"},
      {"minor planet of q 75.9 AU and a 506 AU", sedna_like, "semimajor axis (columns 93-103)",
       "\"506.0000000\"", "--named"},
      {"eccentricity not below 1", with(kIcarus, 71, "1.0000000"), "eccentricity (columns 71-79)",
       "1.0000000", "0 to 1"},
      {"comet day past its month's end", with(with(kSwiftTuttle, 15, "1993"), 20, "02 29.5000"),
       "perihelion month (columns 20-21)", "\"1993 02 29.5000\"", "not a date"},
      {"bad packed epoch", with(kIcarus, 21, "K25BZ"), "epoch (columns 21-25)", "\"K25BZ\"",
       "packed date"},
  };
  for (const auto& c : cases) {
    const auto r = convert_mpc_line(c.line, {});
    const auto* e = std::get_if<FieldError>(&r);
    ASSERT_NE(e, nullptr) << c.what;
    EXPECT_EQ(e->field, c.field) << c.what << ": " << e->reason;
    EXPECT_NE(e->reason.find(c.seen), std::string::npos) << c.what << ": " << e->reason;
    EXPECT_NE(e->reason.find(c.why), std::string::npos) << c.what << ": " << e->reason;
  }
}

// The new osculating epoch is a real day of the years the planets' theories
// serve, 1800-2200.
TEST(BadInput, EpochArgumentMustBeARealDayOfTheIntegratedYears) {
  for (const char* good : {"1990-01-01", "1992-02-29", "1900-12-31", "2000-01-01", "1800-01-01",
                           "2200-12-31", "2029-04-13"}) {
    EXPECT_TRUE(mpeph::els::parse_epoch_argument(good)) << good;
  }
  for (const char* bad : {"1990-02-29", "1900-02-29", "2100-02-29", "1799-12-31", "2201-01-01",
                          "1990-13-01", "1990-04-31", "1990-1-01", "19900101", "1990-01-01x"}) {
    EXPECT_FALSE(mpeph::els::parse_epoch_argument(bad)) << bad;
  }
}

// The last days of their months are still dates: February 29 of a leap
// year (2024), April 30, and the packed day U (30) of November.
TEST(BadInput, LastDaysOfTheirMonthsAreAccepted) {
  for (const std::string& line :
       {with(kSwiftTuttle, 82, "20240229"), with(kSwiftTuttle, 82, "20240430"),
        with(with(kSwiftTuttle, 15, "1992"), 20, "02 29.5000"), with(kIcarus, 21, "K25BU")}) {
    const auto r = convert_mpc_line(line, {});
    const auto* e = std::get_if<FieldError>(&r);
    EXPECT_EQ(e, nullptr) << line << ": " << (e ? e->field + ": " + e->reason : "");
  }
}

}  // namespace
