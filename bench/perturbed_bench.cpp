// Costs of --perturbed: a whole table 5 years from the elements' epoch, the
// cost of a row once the integration has passed its dates, beside the
// two-body row, and a batch of objects over the same dates sharing the
// planets' places.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "astro/orbit.h"
#include "driver/observables.h"
#include "driver/perturbed_motion.h"
#include "elements/element_record.h"
#include "planets/planet_cache.h"

namespace {

using mpeph::driver::PerturbedMotion;
using mpeph::driver::RowModel;

// The element line of (1) Ceres, as in examples/01_ceres.ELS.IN (epoch 1989
// October 1, taken as osculating).
constexpr std::string_view kCeresLine =
    "00001 3.32287.265000 71.238647 80.03834010.6065140.078000000.213962312 2.7685000  0.11  "
    "891001";
constexpr double kFiveYears = 5.0 * 365.25;
constexpr int kRows = 1000;  // a row a day

struct Object {
  mpeph::elements::OrbitElements elements;
  mpeph::astro::OrbitGeometry geometry;
};

// Ceres, or for k > 0 another main-belt orbit near it: the mean anomaly,
// node and perihelion turned by k degrees.
Object object(int k) {
  mpeph::elements::OrbitElements e = mpeph::elements::read_element_record(kCeresLine).elements;
  e.orbit.node += 0.37 * k;
  e.orbit.arg_perihelion += 0.61 * k;
  e.orbit.perihelion.day += 1.3 * k;
  return {e, mpeph::astro::orbit_geometry(e.orbit)};
}

// A table of kRows rows a day apart, 5 years after the epoch.
double table_rows(const Object& o, const RowModel& model) {
  double sum = 0.0;
  const double first = o.elements.epoch_jd + kFiveYears;
  for (int i = 0; i < kRows; ++i) {
    sum += mpeph::driver::compute_observables(first + i, o.elements, o.geometry, model).ra_minutes;
  }
  return sum;
}

// One table as mpeph --perturbed computes it: the planets' places, the
// integration from the epoch through the table, the rows.
void BM_PerturbedTable1000Rows(benchmark::State& state) {
  const Object o = object(0);
  for (auto _ : state) {
    RowModel model;
    model.perturbed = std::make_shared<PerturbedMotion>(o.geometry, o.elements.epoch_jd);
    benchmark::DoNotOptimize(table_rows(o, model));
  }
}
BENCHMARK(BM_PerturbedTable1000Rows)->Unit(benchmark::kMillisecond);

// The same table by two-body motion.
void BM_TwoBodyTable1000Rows(benchmark::State& state) {
  const Object o = object(0);
  const RowModel model;
  for (auto _ : state) benchmark::DoNotOptimize(table_rows(o, model));
}
BENCHMARK(BM_TwoBodyTable1000Rows)->Unit(benchmark::kMillisecond);

// A row once the integration has passed its date (the rows after the first
// of a table), and the classic two-body row of the same date.
void BM_PerturbedRowAfterTheFirst(benchmark::State& state) {
  const Object o = object(0);
  RowModel model;
  model.perturbed = std::make_shared<PerturbedMotion>(o.geometry, o.elements.epoch_jd);
  const double first = o.elements.epoch_jd + kFiveYears;
  table_rows(o, model);
  int i = 0;
  for (auto _ : state) {
    const double jd = first + (i++ % kRows);
    benchmark::DoNotOptimize(
        mpeph::driver::compute_observables(jd, o.elements, o.geometry, model).ra_minutes);
  }
}
BENCHMARK(BM_PerturbedRowAfterTheFirst);

void BM_TwoBodyRow(benchmark::State& state) {
  const Object o = object(0);
  const RowModel model;
  const double first = o.elements.epoch_jd + kFiveYears;
  int i = 0;
  for (auto _ : state) {
    const double jd = first + (i++ % kRows);
    benchmark::DoNotOptimize(
        mpeph::driver::compute_observables(jd, o.elements, o.geometry, model).ra_minutes);
  }
}
BENCHMARK(BM_TwoBodyRow);

// A batch: objects over the same dates sharing one cache of the planets'
// places; one iteration is one further object's whole table (its
// integration and its kRows rows) once the first object has filled the cache.
void BM_BatchFurtherObject(benchmark::State& state) {
  const auto planets = std::make_shared<mpeph::planets::PlanetCache>();
  {
    const Object first = object(0);
    RowModel model;
    model.perturbed =
        std::make_shared<PerturbedMotion>(first.geometry, first.elements.epoch_jd, planets);
    table_rows(first, model);
  }
  int k = 1;
  for (auto _ : state) {
    const Object o = object(k++ % 1000);
    RowModel model;
    model.perturbed = std::make_shared<PerturbedMotion>(o.geometry, o.elements.epoch_jd, planets);
    benchmark::DoNotOptimize(table_rows(o, model));
  }
}
BENCHMARK(BM_BatchFurtherObject)->Unit(benchmark::kMillisecond);

// 1,000 objects over the same dates, the first one filling the cache: one
// iteration is the whole batch.
void BM_BatchOf1000Objects(benchmark::State& state) {
  for (auto _ : state) {
    const auto planets = std::make_shared<mpeph::planets::PlanetCache>();
    double sum = 0.0;
    for (int k = 0; k < 1000; ++k) {
      const Object o = object(k);
      RowModel model;
      model.perturbed = std::make_shared<PerturbedMotion>(o.geometry, o.elements.epoch_jd, planets);
      sum += table_rows(o, model);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BatchOf1000Objects)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
