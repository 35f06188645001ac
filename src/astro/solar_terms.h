// The constant tables of the solar theory: the lunar perturbations, the mean
// anomalies of the planets, the long-period terms, the elliptic terms and the
// planetary perturbations.  Longitude and latitude coefficients are in
// 0.001", radius coefficients in 1e-9 of the common logarithm of the radius
// vector.
#pragma once

#include <array>
#include <cstddef>

namespace mpeph::astro {

// A lunar term: its argument is d*D + l*l + g*g (D the Moon's mean
// elongation, l its mean anomaly, g the Sun's mean anomaly).  The longitude
// term multiplies the sine, the radius term the cosine of the argument.
struct LunarTerm {
  int d = 0;
  int l = 0;
  int g = 0;
  int longitude_sin = 0;
  int log_radius_cos = 0;
};

inline constexpr std::array<LunarTerm, 7> kLunarLongitudeTerms = {{
    {1, 0, 0, 6469, 13390},
    {3, 0, 0, 13, 30},
    {1, 1, 0, 177, 370},
    {1, -1, 0, -424, -1330},
    {3, -1, 0, 39, 80},
    {1, 0, 1, -64, -140},
    {1, 0, -1, 172, 360},
}};

// A lunar latitude term: its argument is f*F + l*l + n*(L - node), with F the
// Moon's argument of latitude and L - node the Sun's mean longitude less the
// Moon's node.  The coefficient multiplies the sine.
struct LunarLatitudeTerm {
  int f = 0;
  int l = 0;
  int n = 0;
  int latitude_sin = 0;
};

inline constexpr std::array<LunarLatitudeTerm, 4> kLunarLatitudeTerms = {{
    {1, 0, 0, 576},
    {1, 1, 0, 16},
    {1, -1, 0, -47},
    {1, 0, -2, 21},
}};

enum class Planet : std::size_t { mercury, venus, mars, jupiter, saturn };
inline constexpr std::size_t kPlanetCount = 5;

// Mean anomaly of a planet, radians: at_epoch + per_year * Y, with Y in
// Julian years from 1850 January 0.5.
struct MeanAnomaly {
  double at_epoch = 0.0;
  double per_year = 0.0;
};

inline constexpr std::array<MeanAnomaly, kPlanetCount> kPlanetMeanAnomalies = {{
    {4.3296383, 26.08784648},   // Mercury
    {1.998402, 10.21322923},    // Venus
    {1.9173489, 3.340556174},   // Mars
    {2.5836283, 0.5296346478},  // Jupiter
    {4.9692316, 0.2132432808},  // Saturn
}};

// A long-period term of the mean longitude and anomaly (0.001"):
// (amplitude + amplitude_rate * T) * sin(phase + rate * T), T in Julian
// centuries from 1900 January 0.5.
struct LongPeriodTerm {
  double amplitude = 0.0;
  double amplitude_rate = 0.0;
  double phase = 0.0;
  double rate = 0.0;
};

inline constexpr std::array<LongPeriodTerm, 3> kLongPeriodTerms = {{
    {266.0, 0.0, 0.555015, 2.076942},
    {6400.0, 0.0, 4.035027, 0.3525565},
    {1882.0, -16.0, 0.9990265, 2.622706},
}};

// Coefficient of an elliptic term as a polynomial in T: c0 + c1 T + c2 T^2.
// Row m multiplies sin(m g) in the equation of the centre and cos(m g) in the
// logarithm of the radius vector.
using EllipticCoefficient = std::array<double, 3>;

inline constexpr std::array<EllipticCoefficient, 4> kEquationOfCentre = {{
    {6910057.0, -17240.0, -52.0},
    {72338.0, -361.0, 0.0},
    {1054.0, -1.0, 0.0},
    {18.0, 0.0, 0.0},
}};

// The constant part 30570 - 150 T, from which the rows are subtracted.
inline constexpr EllipticCoefficient kLogRadiusConstant = {30570.0, -150.0, 0.0};
inline constexpr std::array<EllipticCoefficient, 4> kLogRadiusTerms = {{
    {7274120.0, -18140.0, -50.0},
    {91380.0, -460.0, 0.0},
    {1450.0, -10.0, 0.0},
    {20.0, 0.0, 0.0},
}};

// A planetary perturbation: its argument is i * M + j * g with M the mean
// anomaly of the planet and g that of the Sun.  The table holds integers;
// the theory computes with them as doubles (PlanetaryTermOf<double>).
template <typename Number>
struct PlanetaryTermOf {
  Planet planet = Planet::mercury;
  Number i = 0;
  Number j = 0;
  Number longitude_cos = 0;
  Number longitude_sin = 0;
  Number log_radius_cos = 0;
  Number log_radius_sin = 0;
  Number latitude_cos = 0;
  Number latitude_sin = 0;
};
using PlanetaryTerm = PlanetaryTermOf<int>;

// clang-format off
inline constexpr std::array<PlanetaryTerm, 121> kPlanetaryTerms = {{
    {Planet::mercury, -1, 1, -6, -11, 26, -12, 0, 0},
    {Planet::mercury, -1, 2, -3, -3, -4, 5, 0, 0},
    {Planet::mercury, -1, 3, 15, -1, -1, -18, 0, 0},
    {Planet::mercury, -1, 4, 19, -13, -2, -4, 0, 0},
    {Planet::venus, -1, 0, 33, -67, -85, -39, 24, -17},
    {Planet::venus, -1, 1, 2353, -4228, -2062, -1146, -4, 3},
    {Planet::venus, -1, 2, -65, -34, 68, -14, 6, -92},
    {Planet::venus, -1, 3, -3, -8, 14, -8, 1, 7},
    {Planet::venus, -2, 0, 0, 0, 0, 4, 0, 0},
    {Planet::venus, -2, 1, -99, 60, 84, 136, 23, -3},
    {Planet::venus, -2, 2, -4702, 2903, 3593, 5822, 10, -6},
    {Planet::venus, -2, 3, 1795, -1737, -596, -632, 37, -56},
    {Planet::venus, -2, 4, 30, -33, 40, 33, 5, -13},
    {Planet::venus, -3, 2, -13, 0, 0, 21, 13, 5},
    {Planet::venus, -3, 3, -666, 27, 44, 1044, 8, 1},
    {Planet::venus, -3, 4, 1508, -397, -381, -1448, 185, -100},
    {Planet::venus, -3, 5, 763, -684, 126, 148, 6, -3},
    {Planet::venus, -3, 6, 12, -12, 14, 13, -2, 4},
    {Planet::venus, -4, 3, 0, 0, 0, 6, 4, 5},
    {Planet::venus, -4, 4, -188, -93, -166, 337, 0, 0},
    {Planet::venus, -4, 5, -139, -38, -51, 189, -31, -1},
    {Planet::venus, -4, 6, 146, -42, -25, -91, 12, 0},
    {Planet::venus, -4, 7, 5, -4, 3, 5, 0, 0},
    {Planet::venus, -5, 5, -47, -69, -134, 93, 0, 0},
    {Planet::venus, -5, 6, -28, -25, -39, 43, -8, -4},
    {Planet::venus, -5, 7, -119, -33, -37, 136, -18, -6},
    {Planet::venus, -5, 8, 154, 0, 0, -26, 0, 0},
    {Planet::venus, -6, 5, 0, 0, 0, 0, -2, 6},
    {Planet::venus, -6, 6, -4, -38, -80, 8, 0, 0},
    {Planet::venus, -6, 7, -4, -13, -24, 7, -2, -3},
    {Planet::venus, -6, 8, -6, -7, -10, 10, -2, -3},
    {Planet::venus, -6, 9, 14, 3, 3, -12, 0, 0},
    {Planet::venus, -7, 7, 8, -18, -38, -17, 0, 0},
    {Planet::venus, -7, 8, 1, -6, -12, -3, 0, 0},
    {Planet::venus, -7, 9, 1, -3, -4, 1, 0, 0},
    {Planet::venus, -7, 10, -2, -2, -3, 3, 0, 0},
    {Planet::venus, -8, 8, 9, -7, -14, -19, 0, 0},
    {Planet::venus, -8, 9, 2, -3, -5, -4, 0, 0},
    {Planet::venus, -8, 12, -33, -54, -43, 8, -5, -9},
    {Planet::venus, -8, 13, 0, 0, -9, -8, 0, 0},
    {Planet::venus, -8, 14, 0, 0, -25, 22, 0, 0},
    {Planet::venus, -9, 9, 6, -1, -2, -13, 0, 0},
    {Planet::venus, -9, 10, 0, 0, -1, -4, 0, 0},
    {Planet::venus, -10, 10, 0, 0, 3, -7, 0, 0},
    {Planet::mars, 1, -2, -5, -4, -5, 6, 0, 0},
    {Planet::mars, 1, -1, -216, -167, -92, 119, 0, 0},
    {Planet::mars, 1, 0, -8, -47, 27, -6, 0, 0},
    {Planet::mars, 2, -3, 40, -10, -13, -50, 0, 0},
    {Planet::mars, 2, -2, 1963, -567, -573, -1976, 0, -8},
    {Planet::mars, 2, -1, -1659, -617, 64, -137, 0, 0},
    {Planet::mars, 2, 0, -24, 15, -18, -25, -8, 2},
    {Planet::mars, 3, -4, 1, -4, -6, 0, 0, 0},
    {Planet::mars, 3, -3, 53, -118, -154, -67, 0, 0},
    {Planet::mars, 3, -2, 396, -153, -77, -201, 0, 0},
    {Planet::mars, 3, -1, 8, 1, 0, 6, 0, 0},
    {Planet::mars, 4, -4, 11, 32, 46, -17, 0, 0},
    {Planet::mars, 4, -3, -131, 483, 461, 125, 7, 1},
    {Planet::mars, 4, -2, 526, -256, 43, 96, 0, 0},
    {Planet::mars, 4, -1, 7, -5, 6, 8, 0, 0},
    {Planet::mars, 5, -5, -7, 1, 0, 12, 0, 0},
    {Planet::mars, 5, -4, 49, 69, 87, -62, 0, 0},
    {Planet::mars, 5, -3, -38, 200, 87, 17, 0, 0},
    {Planet::mars, 5, -2, 3, 1, -1, 3, 0, 0},
    {Planet::mars, 6, -6, 0, 0, -4, -3, 0, 0},
    {Planet::mars, 6, -5, -20, -2, -3, 30, 0, 0},
    {Planet::mars, 6, -4, -104, -113, -102, 94, 0, 0},
    {Planet::mars, 6, -3, -11, 100, -27, -4, 0, 0},
    {Planet::mars, 7, -6, 3, -5, -9, -5, 0, 0},
    {Planet::mars, 7, -5, -49, 3, 4, 60, 0, 0},
    {Planet::mars, 7, -4, -78, -72, -26, 28, 0, 0},
    {Planet::mars, 8, -7, 1, 3, 5, -1, 0, 0},
    {Planet::mars, 8, -6, 6, -8, -12, -9, 0, 0},
    {Planet::mars, 8, -5, 51, -10, -8, -44, 0, 0},
    {Planet::mars, 8, -4, -17, -12, 5, -6, 0, 0},
    {Planet::mars, 9, -7, 2, 3, 5, -3, 0, 0},
    {Planet::mars, 9, -6, 13, -25, -30, -16, 0, 0},
    {Planet::mars, 9, -5, 60, -15, -4, -17, 0, 0},
    {Planet::mars, 10, -7, 2, 5, 7, -3, 0, 0},
    {Planet::mars, 10, -6, -7, 18, 14, 6, 0, 0},
    {Planet::mars, 10, -5, 5, -2, 0, 0, 0, 0},
    {Planet::mars, 11, -7, 9, 15, 17, -10, 0, 0},
    {Planet::mars, 11, -6, -12, 42, 8, 3, 0, 0},
    {Planet::mars, 12, -7, -4, -5, -4, 3, 0, 0},
    {Planet::mars, 13, -8, -13, -1, -1, 15, 0, 0},
    {Planet::mars, 13, -7, -30, -33, -4, 3, 0, 0},
    {Planet::mars, 15, -9, 13, -16, -17, -14, 0, 0},
    {Planet::mars, 15, -8, 200, -30, -1, -6, 0, 0},
    {Planet::mars, 17, -10, -2, -4, -4, 2, 0, 0},
    {Planet::mars, 17, -9, -10, 24, 0, 0, 0, 0},
    {Planet::jupiter, 1, -3, -3, -1, -2, 5, 0, 0},
    {Planet::jupiter, 1, -2, -155, -52, -78, 193, 7, 0},
    {Planet::jupiter, 1, -1, -7208, 59, 56, 7067, -1, 17},
    {Planet::jupiter, 1, 0, -307, -2582, 227, -89, 16, 0},
    {Planet::jupiter, 1, 1, 8, -73, 79, 9, 1, 23},
    {Planet::jupiter, 2, -3, 11, 68, 102, -17, 0, 0},
    {Planet::jupiter, 2, -2, 136, 2728, 4021, -203, 0, 0},
    {Planet::jupiter, 2, -1, -537, 1518, 1376, 486, 13, 166},
    {Planet::jupiter, 2, 0, -22, -70, -1, -8, 0, 0},
    {Planet::jupiter, 3, -4, -5, 2, 3, 8, 0, 0},
    {Planet::jupiter, 3, -3, -162, 27, 43, 278, 0, 0},
    {Planet::jupiter, 3, -2, 71, 551, 796, -104, 6, -1},
    {Planet::jupiter, 3, -1, -31, 208, 172, 26, 1, 18},
    {Planet::jupiter, 4, -4, -3, -16, -29, 5, 0, 0},
    {Planet::jupiter, 4, -3, -43, 9, 13, 73, 0, 0},
    {Planet::jupiter, 4, -2, 17, 78, 110, -24, 0, 0},
    {Planet::jupiter, 4, -1, -1, 23, 17, 1, 0, 0},
    {Planet::jupiter, 5, -5, 0, 0, -1, -3, 0, 0},
    {Planet::jupiter, 5, -4, -1, -5, -10, 2, 0, 0},
    {Planet::jupiter, 5, -3, -7, 2, 3, 12, 0, 0},
    {Planet::jupiter, 5, -2, 3, 9, 13, -4, 0, 0},
    {Planet::saturn, 1, -2, -3, 11, 15, 3, 0, 0},
    {Planet::saturn, 1, -1, -77, 412, 422, 79, 1, 6},
    {Planet::saturn, 1, 0, -3, -320, 8, -1, 0, 0},
    {Planet::saturn, 1, 1, 0, -8, 8, 0, -1, 6},
    {Planet::saturn, 2, -3, 0, 0, -3, -1, 0, 0},
    {Planet::saturn, 2, -2, 38, -101, -152, -57, 0, 0},
    {Planet::saturn, 2, -1, 45, -103, -103, -44, 0, 0},
    {Planet::saturn, 2, 0, 2, -17, 0, 0, 0, 0},
    {Planet::saturn, 3, -2, 7, -20, -30, -11, 0, 0},
    {Planet::saturn, 3, -1, 6, -16, -16, -6, 0, 0},
    {Planet::saturn, 4, -2, 1, -3, -4, -1, 0, 0},
}};
// clang-format on

}  // namespace mpeph::astro
