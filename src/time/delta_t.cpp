/*
 * Gives the difference TT - UT1 in seconds for a Julian Date, and uses it to turn a UT date into
 * TT. The date becomes a decimal year, which selects the source: yearly observed values,
 * interpolated linearly, from 1973 to before 2024, and the polynomial and parabola model outside
 * them. After the table the model supplies only the change since 2024, added to the last observed
 * value.
 */
#include "time/delta_t.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace mpeph::time {
namespace {

constexpr double kJdYear2000 = 2451544.5;  // 2000 January 1.0
// A mean year length, so calendar years start only approximately on whole numbers: 1973 January
// 1.0 (JD 2441683.5) gives 1973.0015.
constexpr double kDaysPerGregorianYear = 365.2425;

// TT - UT1 at January 1.0 of each year from 1973 (IERS / USNO), seconds.
constexpr int kFirstObservedYear = 1973;
constexpr std::array<double, 52> kObserved = {
    43.4724, 44.4841, 45.4761, 46.4567, 47.5214, 48.5344, 49.5861, 50.5387,  // 1973-1980
    51.3808, 52.1668, 52.9565, 53.7882, 54.3427, 54.8712, 55.3222, 55.8197,  // 1981-1988
    56.3000, 56.8553, 57.5653, 58.3092, 59.1218, 59.9845, 60.7853, 61.6287,  // 1989-1996
    62.2950, 62.9659, 63.4673, 63.8285, 64.0908, 64.2998, 64.4734, 64.5736,  // 1997-2004
    64.6876, 64.8452, 65.1464, 65.4574, 65.7768, 66.0699, 66.3246, 66.6030,  // 2005-2012
    66.9069, 67.2810, 67.6439, 68.1024, 68.5927, 68.9676, 69.2202, 69.3612,  // 2013-2020
    69.3593, 69.2945, 69.2039, 69.1752,                                      // 2021-2024
};
// With 52 values this is 1973 + 51 = 2024; a value appended to the table moves it along.
constexpr double kLastObservedYear = kFirstObservedYear + static_cast<double>(kObserved.size() - 1);

// One of Espenak and Meeus's polynomials: valid up to end_year, in
// u = (year - origin) / scale, coefficients from the constant term up.
struct Polynomial {
  double end_year;
  double origin;
  double scale;
  std::array<double, 8> c;
};

constexpr std::array<Polynomial, 12> kPolynomials = {{
    {500.0,
     0.0,
     100.0,
     {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521, 0.0}},
    {1600.0,
     1000.0,
     100.0,
     {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073, 0.0}},
    {1700.0, 1600.0, 1.0, {120.0, -0.9808, -0.01532, 1.0 / 7129.0, 0.0, 0.0, 0.0, 0.0}},
    {1800.0, 1700.0, 1.0, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0, 0.0, 0.0, 0.0}},
    {1860.0,
     1800.0,
     1.0,
     {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
      0.000000000875}},
    {1900.0,
     1860.0,
     1.0,
     {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0, 0.0, 0.0}},
    {1920.0, 1900.0, 1.0, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197, 0.0, 0.0, 0.0}},
    {1941.0, 1920.0, 1.0, {21.20, 0.84493, -0.076100, 0.0020936, 0.0, 0.0, 0.0, 0.0}},
    {1961.0, 1950.0, 1.0, {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0, 0.0, 0.0, 0.0, 0.0}},
    {1986.0, 1975.0, 1.0, {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0, 0.0, 0.0, 0.0, 0.0}},
    {2005.0,
     2000.0,
     1.0,
     {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599, 0.0, 0.0}},
    {2050.0, 2000.0, 1.0, {62.92, 0.32217, 0.005589, 0.0, 0.0, 0.0, 0.0, 0.0}},
}};
constexpr double kFirstPolynomialYear = -500.0;
// At 2050 the parabola's 149.28 less 0.5628 * 100 leaves 93.0, matching the last polynomial; at
// 2150 the correction reaches zero.
constexpr double kLastCorrectedYear = 2150.0;

double horner(const Polynomial& p, double year) {
  const double u = (year - p.origin) / p.scale;
  double sum = 0.0;
  for (std::size_t k = p.c.size(); k-- > 0;) sum = sum * u + p.c[k];
  return sum;
}

// The long-term parabola, u in centuries from 1820.
double parabola(double year) {
  const double u = (year - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

// Espenak and Meeus's Delta T for a decimal year.
double canon_delta_t(double year) {
  if (year < kFirstPolynomialYear) return parabola(year);
  for (const Polynomial& p : kPolynomials) {
    if (year < p.end_year) return horner(p, year);
  }
  // 2050-2150: the parabola, brought down to meet the 2005-2050 expression.
  if (year < kLastCorrectedYear) return parabola(year) - 0.5628 * (kLastCorrectedYear - year);
  return parabola(year);
}

}  // namespace

double delta_t_seconds(double jd) {
  const double year = 2000.0 + (jd - kJdYear2000) / kDaysPerGregorianYear;
  if (year < kFirstObservedYear) return canon_delta_t(year);
  if (!(year < kLastObservedYear)) {  // a date that is not a number goes here too
    // The bracket is zero at 2024, so the curve continues from 69.1752 without a jump; 2025.0
    // gives about 69.1752 + 0.5960 = 69.7712.
    return kObserved.back() + (canon_delta_t(year) - canon_delta_t(kLastObservedYear));
  }
  const double from_first = year - kFirstObservedYear;
  // The year is below 2024 here, so k is at most 50 and k + 1 stays inside the table. For 2000.5,
  // k is 27 and f is 0.5, giving 63.9597, midway between 63.8285 and 64.0908.
  const auto k = static_cast<std::size_t>(from_first);
  const double f = from_first - static_cast<double>(k);
  return kObserved[k] + (kObserved[k + 1] - kObserved[k]) * f;
}

double ut_to_tt(double jd_ut) { return jd_ut + delta_t_seconds(jd_ut) / kSecondsPerDay; }

}  // namespace mpeph::time
