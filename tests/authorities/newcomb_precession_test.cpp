// Precession: mpeph's precess_to_1950 (Newcomb's angles in Andoyer's form,
// tropical millennia from 1900) against the IAU 1976 precession between the
// same two epochs.
//   Authority: ERFA 2.0.0 eraPrec76 (Lieske et al. 1977 angles between two
//   arbitrary epochs).
//   Span: 1600-2400 in steps of ten years.
#include "astro/newcomb_precession.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "authorities/erfa_reference.h"

namespace mpeph::authorities {
namespace {

// mpeph's rotation from the equinox of jd to 1950.0, column by column.
Matrix mpeph_precession_to_1950(double jd) {
  Matrix m{};
  const astro::Vector3 axes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
  for (int c = 0; c < 3; ++c) {
    const astro::Vector3 w = astro::precess_to_1950(jd, axes[c]);
    m[0][c] = w.x;
    m[1][c] = w.y;
    m[2][c] = w.z;
  }
  return m;
}

// The angle of the rotation that takes one matrix into the other, arcseconds.
double rotation_between_arcsec(const Matrix& a, const Matrix& b) {
  const Matrix d = multiply(a, transpose(b));
  double r[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[i][j] = d[i][j];
  }
  double w[3];
  eraRm2v(r, w);
  return std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) * ERFA_DR2AS;
}

// The published difference of the two systems: the IAU 1976 precession
// raised Newcomb's lunisolar precession by 1.10" per Julian century (Fricke
// 1977), with a small change of the planetary precession.  Evaluated at
// 1950.0 from the published linear rates of the equatorial angles
// (Newcomb-Andoyer: zeta0 = 2304.253" + 1.3973" T0, theta = 2004.685" -
// 0.8533" T0 per tropical century, T0 from 1900; Lieske 1977: 2306.2181" +
// 1.39656" T, 2004.3109" - 0.85330" T per Julian century, T from J2000),
// zeta and z each grow faster by 0.519" per Julian century and theta by
// 0.436", a rotation of sqrt((2 x 0.519)^2 + 0.436^2) = 1.126" per century
// of interval from 1950.0.
constexpr double kPublishedRateArcsecPerCentury = 1.126;

TEST(AuthorityPrecession, DiffersFromIau1976ByThePublishedRate) {
  double worst_ratio_gap = 0.0;
  double largest = 0.0;
  double largest_at = 0.0;
  for (int year = 1600; year <= 2400; year += 10) {
    const double jd = kJd1950 + (year - 1950) * 365.25;
    const double centuries = std::fabs(jd - kJd1950) / 36525.0;
    const double measured =
        rotation_between_arcsec(mpeph_precession_to_1950(jd), iau1976_precession(jd, kJd1950));
    if (measured > largest) {
      largest = measured;
      largest_at = year;
    }
    const double expected = kPublishedRateArcsecPerCentury * centuries;
    // Within 2% of the published rate: the second-order terms of the two
    // systems agree to a few 0.001" per century squared.
    EXPECT_NEAR(measured, expected, 0.02 * expected + 1e-6) << year;
    if (year == 1900 || year == 2000 || year == 2100 || year == 1600 || year == 2400) {
      std::printf("  precession difference %d: %.4f arcsec (%.4f per century)\n", year, measured,
                  centuries > 0 ? measured / centuries : 0.0);
    }
    if (centuries > 0.5) {
      worst_ratio_gap = std::fmax(worst_ratio_gap,
                                  std::fabs(measured / centuries - kPublishedRateArcsecPerCentury));
    }
  }
  ::testing::Test::RecordProperty("precession_max_arcsec", std::to_string(largest));
  std::printf(
      "  precession difference: largest %.4f arcsec at %.0f; rate within %.4f\"/cy of %.3f\n",
      largest, largest_at, worst_ratio_gap, kPublishedRateArcsecPerCentury);
}

TEST(AuthorityPrecession, BothAreTheIdentityAt1950) {
  const Matrix m = mpeph_precession_to_1950(kJd1950);
  const Matrix e = iau1976_precession(kJd1950, kJd1950);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(m[i][j], i == j ? 1.0 : 0.0);
      EXPECT_NEAR(e[i][j], i == j ? 1.0 : 0.0, 1e-16);
    }
  }
}

}  // namespace
}  // namespace mpeph::authorities
