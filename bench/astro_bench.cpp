// Costs of the positional astronomy of one table date.
#include <benchmark/benchmark.h>

#include "astro/constants.h"
#include "astro/geocentric.h"
#include "astro/iau1976_precession.h"
#include "astro/observer.h"
#include "astro/orientation.h"
#include "astro/solar.h"
#include "astro/two_body.h"
#include "time/delta_t.h"

namespace {

using mpeph::astro::Vector3;

// The date moves on by one day per iteration from 1989 October 1.0, so successive calls never get
// the same argument and the timing is an average over many dates.
void BM_SolarPosition(benchmark::State& state) {
  double jd = 2447800.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mpeph::astro::solar_position(jd));
    jd += 1.0;
  }
}
BENCHMARK(BM_SolarPosition);

// The same place with its velocity (the motion of the complete rows).
void BM_SolarMotion(benchmark::State& state) {
  // Start and step are those of BM_SolarPosition, so the difference between the two timings is the
  // cost of the velocity.
  double jd = 2447800.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mpeph::astro::solar_motion(jd));
    jd += 1.0;
  }
}
BENCHMARK(BM_SolarMotion);

// q, e and the days since perihelion of each kind of solution.
void BM_TwoBody(benchmark::State& state, double q, double e, double dt) {
  // The orientation vectors are formed once, before the loop, so that only the motion in the orbit
  // is timed.
  const mpeph::astro::OrbitOrientation o = mpeph::astro::orbit_orientation_vectors(73, 80, 10);
  double step = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        mpeph::astro::two_body_position(q, e, dt + step, o.p, o.q, mpeph::astro::kGaussK));
    // The offset runs 0, 1, ... 100 and then returns to 0, so each case stays within 100 days of
    // its own dt: a dt of 30 covers days 30 to 130 and never drifts into the range of the 2000-day
    // case.
    step = step < 100.0 ? step + 1.0 : 0.0;
  }
}
BENCHMARK_CAPTURE(BM_TwoBody, ellipse, 2.55, 0.08, 300.0);
BENCHMARK_CAPTURE(BM_TwoBody, near_parabolic_series, 0.587, 0.967, 30.0);
// The orbit is the one of the case above and only the time since perihelion differs, 2000 to 2100
// days, so the pair compares two ways of solving the same orbit.
BENCHMARK_CAPTURE(BM_TwoBody, near_parabolic_handed_over, 0.587, 0.967, 2000.0);
BENCHMARK_CAPTURE(BM_TwoBody, hyperbola, 1.5, 1.2, 300.0);

void BM_GeocentricPlace(benchmark::State& state) {
  const mpeph::astro::OrbitGeometry orbit =
      mpeph::astro::orbit_geometry({73.0, 80.0, 10.6, 2.55, 0.08, {1989, 7, 15.0}});
  const double t = 2447800.5;
  // The Sun is computed once for a fixed date, which leaves its cost out of the timing;
  // BM_RowPlaceClassic includes it.
  const Vector3 sun = mpeph::astro::solar_position(t);
  for (auto _ : state) {
    benchmark::DoNotOptimize(mpeph::astro::geocentric_place(t, orbit, sun));
  }
}
BENCHMARK(BM_GeocentricPlace);

// The astronomy of one row of a 0.001-day table of a main-belt asteroid:
// the classic geocentric row, the row referred to J2000.0, and the row seen
// from a site with its dates in UT.
mpeph::astro::OrbitGeometry main_belt_orbit() {
  return mpeph::astro::orbit_geometry({73.0, 80.0, 10.6, 2.55, 0.08, {1989, 7, 15.0}});
}

void BM_RowPlaceClassic(benchmark::State& state) {
  const mpeph::astro::OrbitGeometry orbit = main_belt_orbit();
  double t = 2447800.5;
  for (auto _ : state) {
    const Vector3 sun = mpeph::astro::solar_position(t);
    benchmark::DoNotOptimize(mpeph::astro::geocentric_place(t, orbit, sun));
    t += 0.001;
  }
}
BENCHMARK(BM_RowPlaceClassic);

void BM_RowPlaceJ2000(benchmark::State& state) {
  const mpeph::astro::OrbitGeometry orbit = main_belt_orbit();
  // The matrix joins two fixed epochs and does not depend on the row's date, so one serves the
  // whole loop.
  const mpeph::astro::Matrix3 to_j2000 = mpeph::astro::precession_1950_to_j2000();
  double t = 2447800.5;
  for (auto _ : state) {
    const Vector3 sun = mpeph::astro::solar_position(t);
    // A zero observer vector puts the observer at the Earth's centre.
    const mpeph::astro::ObservedPlace seen = mpeph::astro::observed_place(t, orbit, sun, Vector3{});
    benchmark::DoNotOptimize(
        mpeph::astro::direction_of(mpeph::astro::rotate(to_j2000, seen.object)));
    t += 0.001;
  }
}
BENCHMARK(BM_RowPlaceJ2000);

void BM_RowPlaceTopocentricUt(benchmark::State& state) {
  const mpeph::astro::OrbitGeometry orbit = main_belt_orbit();
  const Vector3 site = mpeph::astro::site_earth_fixed({48.1, 11.6, 520.0});
  double t_ut = 2447800.5;
  for (auto _ : state) {
    // The loop steps in UT, while the Sun and the object are computed for the TT of the same
    // instant; the observer's position takes both.
    const double t = mpeph::time::ut_to_tt(t_ut);
    const Vector3 sun = mpeph::astro::solar_position(t);
    const Vector3 observer = mpeph::astro::observer_position_1950(
        site, mpeph::time::UtInstant{t_ut}, mpeph::time::TtInstant{t});
    const mpeph::astro::ObservedPlace seen = mpeph::astro::observed_place(t, orbit, sun, observer);
    benchmark::DoNotOptimize(mpeph::astro::direction_of(seen.object));
    t_ut += 0.001;
  }
}
BENCHMARK(BM_RowPlaceTopocentricUt);

}  // namespace
