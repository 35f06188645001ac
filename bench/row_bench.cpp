// Costs of one table row: its computation, its formatting and output, the F
// editor, the complete row of the rows for programs and its CSV and JSON
// text, and the floor -- the elementary functions that the method of one
// row calls for, measured on their own.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "astro/geocentric.h"
#include "astro/iau1976_precession.h"
#include "astro/observer.h"
#include "astro/solar.h"
#include "astro/solar_terms.h"
#include "driver/observables.h"
#include "elements/element_record.h"
#include "fields/field_digits.h"
#include "fields/format.h"
#include "rows/columns.h"
#include "rows/full_row.h"
#include "rows/row_text.h"
#include "table/table.h"
#include "table/table_output.h"
#include "table/table_steps.h"
#include "units/console.h"
#include "units/units.h"

namespace {

using mpeph::astro::Vector3;
using mpeph::table::EphemerisRow;

// The element line of (1) Ceres, as in examples/01_ceres.ELS.IN.
constexpr std::string_view kCeresLine =
    "00001 3.32287.265000 71.238647 80.03834010.6065140.078000000.213962312 2.7685000  0.11  "
    "891001";
constexpr double kFirstDate = 2447800.5;  // 1989 October 1.0
constexpr double kStep = 0.001;           // days, a fine table
// Rows prepared for the formatting benchmarks: a day and a half of a fine
// table, so that the edited values vary as in a real run.
constexpr std::size_t kPreparedRows = 1500;

struct Object {
  mpeph::elements::OrbitElements elements;
  mpeph::astro::OrbitGeometry geometry;
};

Object ceres() {
  const mpeph::elements::ElementResult r = mpeph::elements::read_element_record(kCeresLine);
  const mpeph::elements::OrbitElements& e = r.elements;
  return {e, mpeph::astro::orbit_geometry(e.orbit)};
}

const std::vector<EphemerisRow>& prepared_rows() {
  static const std::vector<EphemerisRow> rows = [] {
    const Object object = ceres();
    std::vector<EphemerisRow> out;
    for (std::size_t i = 0; i < kPreparedRows; ++i) {
      const double jd = kFirstDate + static_cast<double>(i) * kStep;
      out.push_back(mpeph::driver::compute_observables(jd, object.elements, object.geometry));
    }
    return out;
  }();
  return rows;
}

// A byte sink that drops what it gets, as /dev/null does.
class NullSink final : public mpeph::units::ByteSink {
 public:
  bool write(const char* data, std::size_t size) override {
    benchmark::DoNotOptimize(data);
    bytes += size;
    return true;
  }
  std::size_t bytes = 0;
};

// ---- The row's computation -------------------------------------------------

void BM_ComputeObservables(benchmark::State& state) {
  const Object object = ceres();
  double jd = kFirstDate;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        mpeph::driver::compute_observables(jd, object.elements, object.geometry));
    jd += kStep;
  }
}
BENCHMARK(BM_ComputeObservables);

// The same row under the options that change its computation: 0 the classic
// model through the model's entry, 1 J2000.0, 2 Universal Time, 3 an
// observer's site, 4 a site and J2000.0.
void BM_ComputeObservablesUnderOptions(benchmark::State& state) {
  const Object object = ceres();
  const mpeph::astro::Site berlin{52.5, 13.4, 40.0};
  mpeph::driver::RowModel model;
  const auto option = state.range(0);
  if (option == 1 || option == 4) model.to_j2000 = mpeph::astro::precession_1950_to_j2000();
  if (option >= 2) model.universal_time = true;
  if (option >= 3) model.site_fixed = mpeph::astro::site_earth_fixed(berlin);
  double jd = kFirstDate;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        mpeph::driver::compute_observables(jd, object.elements, object.geometry, model));
    jd += kStep;
  }
}
BENCHMARK(BM_ComputeObservablesUnderOptions)->DenseRange(0, 4);

// ---- Formatting and output -------------------------------------------------

void BM_EditRow(benchmark::State& state) {
  const std::vector<EphemerisRow>& rows = prepared_rows();
  mpeph::table::EditRecord record{};
  std::size_t i = 0;
  for (auto _ : state) {
    mpeph::table::edit_row(rows[i], record);
    benchmark::DoNotOptimize(record);
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_EditRow);

void BM_PickCells(benchmark::State& state) {
  mpeph::table::EditRecord record{};
  mpeph::table::edit_row(prepared_rows().front(), record);
  for (auto _ : state) {
    benchmark::DoNotOptimize(record);
    benchmark::DoNotOptimize(mpeph::table::pick_cells(record));
  }
}
BENCHMARK(BM_PickCells);

void BM_LayOutRow(benchmark::State& state) {
  mpeph::table::EditRecord record{};
  mpeph::table::edit_row(prepared_rows().front(), record);
  const mpeph::table::RowCells cells = mpeph::table::pick_cells(record);
  mpeph::table::PrintRecord out{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(cells);
    mpeph::table::lay_out_row(cells, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_LayOutRow);

// Edit, pick, rework and lay out.
void BM_MakePrintRecord(benchmark::State& state) {
  const std::vector<EphemerisRow>& rows = prepared_rows();
  mpeph::table::PrintRecord out{};
  std::size_t row_number = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    mpeph::table::make_print_record(rows[i], mpeph::table::row_form(row_number), out);
    benchmark::DoNotOptimize(out);
    row_number = row_number + 1;
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_MakePrintRecord);

// The whole formatting and output of a row: the printed record, then the line
// to the console and to EPH.OUT, both buffered and drained into null sinks.
void BM_WriteTableRow(benchmark::State& state) {
  const std::vector<EphemerisRow>& rows = prepared_rows();
  NullSink console_out;
  NullSink table_out;
  mpeph::units::StringSource console_in("");
  mpeph::units::Console console(console_in, console_out, false);
  mpeph::units::OutputUnit table_unit(table_out, "EPH.OUT");
  const mpeph::table::TableOutput out{console, table_unit};
  std::size_t row_number = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    mpeph::table::write_table_row(out, rows[i], mpeph::table::row_form(row_number));
    row_number = row_number + 1;
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
  console.flush();
  table_unit.flush();
  // 77 bytes to the console and 77 to EPH.OUT for every row.
  if (console_out.bytes + table_out.bytes == 0) state.SkipWithError("no output written");
}
BENCHMARK(BM_WriteTableRow);

// ---- The F editor ------------------------------------------------------------

// The nine F fields of a row, edited one after the other with their widths.
void BM_EditRealRowFields(benchmark::State& state) {
  const std::vector<EphemerisRow>& rows = prepared_rows();
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    const EphemerisRow& r = rows[i];
    out.clear();
    mpeph::fields::edit_real(out, r.day, 6, 2);
    mpeph::fields::edit_real(out, r.ra_hours, 7, 0);
    mpeph::fields::edit_real(out, r.ra_minutes, 6, 2);
    mpeph::fields::edit_real(out, r.dec_degrees, 7, 0);
    mpeph::fields::edit_real(out, r.dec_minutes, 5, 1);
    mpeph::fields::edit_real(out, r.delta, 8, 3);
    mpeph::fields::edit_real(out, r.r, 8, 3);
    mpeph::fields::edit_real(out, r.elongation, 9, 1);
    mpeph::fields::edit_real(out, r.phase_angle, 8, 1);
    mpeph::fields::edit_real(out, r.magnitude, 8, 1);
    benchmark::DoNotOptimize(out);
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_EditRealRowFields);

void BM_EditRealOneField(benchmark::State& state) {
  const std::vector<EphemerisRow>& rows = prepared_rows();
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    mpeph::fields::edit_real(out, rows[i].delta, 8, 3);
    benchmark::DoNotOptimize(out);
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_EditRealOneField);

void BM_SixteenDigits(benchmark::State& state) {
  const std::vector<EphemerisRow>& rows = prepared_rows();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mpeph::fields::sixteen_digits(rows[i].delta));
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_SixteenDigits);

// ---- The rows for programs --------------------------------------------------

// The dates of prepared_rows() as complete rows.
const std::vector<mpeph::rows::FullRow>& full_rows() {
  static const std::vector<mpeph::rows::FullRow> rows = [] {
    static const Object object = ceres();
    const mpeph::rows::RowObject row_object =
        mpeph::rows::two_body_object(object.elements, object.geometry);
    std::vector<mpeph::rows::FullRow> out;
    for (std::size_t i = 0; i < kPreparedRows; ++i) {
      const double jd = kFirstDate + static_cast<double>(i) * kStep;
      out.push_back(mpeph::rows::full_row(jd, row_object, mpeph::rows::RowModel{}));
    }
    return out;
  }();
  return rows;
}

// The complete row; by_places: its motion from the places either side, as
// an object with an Earth of its own takes it, instead of the velocities.
void BM_FullRow(benchmark::State& state, bool by_places) {
  const Object object = ceres();
  mpeph::rows::RowObject row_object =
      mpeph::rows::two_body_object(object.elements, object.geometry);
  if (by_places) row_object.velocity_at = nullptr;
  double jd = kFirstDate;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mpeph::rows::full_row(jd, row_object, mpeph::rows::RowModel{}));
    jd = jd + kStep;
  }
}
BENCHMARK_CAPTURE(BM_FullRow, velocities, false);
BENCHMARK_CAPTURE(BM_FullRow, places, true);

// One row's CSV or JSON Lines text by the table's writer.
void BM_RowText(benchmark::State& state) {
  const auto format = state.range(0) == 0 ? mpeph::rows::Format::csv : mpeph::rows::Format::json;
  const std::vector<mpeph::rows::FullRow>& rows = full_rows();
  mpeph::rows::RowWriter writer(format, mpeph::rows::columns_for(mpeph::rows::RowModel{}), "00001");
  std::string line;
  std::size_t i = 0;
  for (auto _ : state) {
    line.clear();
    writer.append_row(line, rows[i]);
    benchmark::DoNotOptimize(line.data());
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
  state.counters["bytes_per_row"] = static_cast<double>(line.size() + 1);
}
BENCHMARK(BM_RowText)->Arg(0)->Arg(1)->ArgName("json");

// The CSV row with its way to the console and the table file, as
// BM_WriteTableRow for the printed row.
void BM_WriteCsvRow(benchmark::State& state) {
  const std::vector<mpeph::rows::FullRow>& rows = full_rows();
  NullSink console_out;
  NullSink table_out;
  mpeph::units::StringSource console_in("");
  mpeph::units::Console console(console_in, console_out, false);
  mpeph::units::OutputUnit table_unit(table_out, "EPH.OUT", mpeph::units::LineForm::plain);
  const mpeph::table::TableOutput out{console, table_unit};
  mpeph::rows::RowWriter writer(mpeph::rows::Format::csv,
                                mpeph::rows::columns_for(mpeph::rows::RowModel{}), "00001");
  std::string line;
  std::size_t i = 0;
  for (auto _ : state) {
    line.clear();
    writer.append_row(line, rows[i]);
    mpeph::table::write_plain_line(out, line);
    i = i + 1 == rows.size() ? 0 : i + 1;
  }
  console.flush();
  table_unit.flush();
  if (console_out.bytes + table_out.bytes == 0) state.SkipWithError("no output written");
}
BENCHMARK(BM_WriteCsvRow);

// ---- The floor ---------------------------------------------------------------
//
// The elementary functions that the method prescribes for one row, with the
// multiply-adds that form their arguments and take their results, and nothing
// else: no domain tests, no floating-point flags, no bookkeeping.  The
// arguments are those of the solar theory's tables for the row's date.

namespace astro = mpeph::astro;

struct SunFloor {
  double sum = 0.0;  // keeps every result alive
  double log_radius = 0.0;
};

double poly(double c0, double c1, double c2, double t) { return (c2 * t + c1) * t + c0; }
double poly(double c0, double c1, double c2, double c3, double t) {
  return ((c3 * t + c2) * t + c1) * t + c0;
}

// The ~290 sines and cosines of the Sun, its two powers of ten and the six
// of its rotation to 1950.0.
SunFloor sun_floor(double jd) {
  const double t = (jd - 2415020.0) / 36525.0;
  const double years = (jd - 2396758.0) / 365.25;
  const double t1800 = (jd - 2378496.0) / 36525.0;
  const double l = poly(4.881627934111871, 628.3319509909086, 5.279620987282842e-06, t);
  double g =
      poly(6.256583580497099, 628.3019457267408, -2.617993877991491e-06, -5.817764173314427e-08, t);
  const double lm = poly(5.859485105530519, 8399.709200339594, 4.619304753611657e-05,
                         6.544984694978729e-08, t1800);
  const double node = poly(0.5807638839584459, -33.75728238223387, 3.964806284113784e-05,
                           3.470781143063166e-08, t1800);
  const double perigee = poly(3.933938487925745, 71.01833330913286, -0.0001752456013106637,
                              1.773109075921903e-07, t1800);
  const double d = lm - l;
  const double la = lm - perigee;
  const double f = lm - node;
  const double n = l - node;
  SunFloor s;
  for (const astro::LunarTerm& term : astro::kLunarLongitudeTerms) {
    const double a = (term.d * d + term.l * la) + term.g * g;
    s.sum = s.sum + term.longitude_sin * std::sin(a);
    s.log_radius = s.log_radius + term.log_radius_cos * std::cos(a);
  }
  for (const astro::LunarLatitudeTerm& term : astro::kLunarLatitudeTerms) {
    s.sum = s.sum + term.latitude_sin * std::sin((term.f * f + term.l * la) + term.n * n);
  }
  std::array<double, astro::kPlanetCount> m{};
  for (std::size_t p = 0; p < astro::kPlanetCount; ++p) {
    m[p] =
        astro::kPlanetMeanAnomalies[p].at_epoch + astro::kPlanetMeanAnomalies[p].per_year * years;
  }
  m[3] = m[3] + 0.00579904067 *
                    std::sin(((5.0 * m[4] - 2.0 * m[3]) - 0.000397401726 * years) + 1.1719644977);
  double lp = 0.0;
  for (const astro::LongPeriodTerm& term : astro::kLongPeriodTerms) {
    lp = lp + (term.amplitude + term.amplitude_rate * t) * std::sin(term.phase + term.rate * t);
  }
  g = g + lp / astro::kMasPerRadian;
  double lambda = poly(astro::kLogRadiusConstant[0], astro::kLogRadiusConstant[1], 0.0, t);
  for (std::size_t k = 0; k < astro::kEquationOfCentre.size(); ++k) {
    const double multiple = static_cast<double>(k + 1) * g;
    const auto& c = astro::kEquationOfCentre[k];
    const auto& r = astro::kLogRadiusTerms[k];
    s.sum = s.sum + poly(c[0], c[1], c[2], t) * std::sin(multiple);
    lambda = lambda - poly(r[0], r[1], r[2], t) * std::cos(multiple);
  }
  for (const astro::PlanetaryTerm& term : astro::kPlanetaryTerms) {
    const double a = term.i * m[static_cast<std::size_t>(term.planet)] + term.j * g;
    const double c = std::cos(a);
    const double si = std::sin(a);
    s.sum = (term.longitude_cos * c + term.longitude_sin * si) + s.sum;
    s.log_radius = (term.log_radius_cos * c + term.log_radius_sin * si) + s.log_radius;
    s.sum = (term.latitude_cos * c + term.latitude_sin * si) + s.sum;
  }
  s.log_radius = std::pow(10.0, s.log_radius * 1e-9) * std::pow(10.0, lambda * 1e-9);
  // Rectangular coordinates (latitude, longitude, obliquity) and the three
  // precession angles: six sines and six cosines.
  const double rect = s.sum * 1e-12;
  const double tau = std::fabs(jd - astro::kJd1950) / 365242.2;
  for (const double angle : {rect, l, 0.409 + t * 1e-4, tau * 0.11, tau * 0.097, tau * 0.112}) {
    s.sum = s.sum + std::sin(angle) * std::cos(angle);
  }
  return s;
}

// The elementary functions of the row after the Sun: the object's distances,
// its right ascension and declination, the triangle's angles and the magnitude.
double observables_floor(double delta, double r, double sun_distance, double gx, double gy,
                         double gz) {
  const double alpha = std::atan2(gy, gx);
  const double dec = std::atan2(gz, std::sqrt(gx * gx + gy * gy));
  const double c1 =
      ((sun_distance * sun_distance + delta * delta) - r * r) / ((2.0 * sun_distance) * delta);
  const double c2 = ((delta * delta + r * r) - sun_distance * sun_distance) / ((2.0 * delta) * r);
  const double e1 = std::atan2(std::sqrt(std::fabs(1.0 - c1 * c1)), c1);
  const double e2 = std::atan2(std::sqrt(std::fabs(1.0 - c2 * c2)), c2);
  const double tb = std::tan(e2 / 2.0);
  const double phi =
      0.85 * std::exp(-(3.33 * std::pow(tb, 0.63))) + 0.15 * std::exp(-(1.87 * std::pow(tb, 1.22)));
  const double v = 5.0 * std::log10(delta) + 5.0 * std::log10(r) - 2.5 * std::log10(phi);
  return ((alpha + dec) + (e1 + v)) + std::sqrt(sun_distance);
}

void BM_FloorSun(benchmark::State& state) {
  double jd = kFirstDate;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sun_floor(jd));
    jd += kStep;
  }
}
BENCHMARK(BM_FloorSun);

// Two-body motion with the light time, as the row's place needs it.
void BM_FloorTwoBodyLightTime(benchmark::State& state) {
  const Object object = ceres();
  const Vector3 sun = astro::solar_position(kFirstDate);
  double jd = kFirstDate;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::geocentric_place(jd, object.geometry, sun));
    jd += kStep;
  }
}
BENCHMARK(BM_FloorTwoBodyLightTime);

void BM_FloorObservables(benchmark::State& state) {
  double x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(observables_floor(2.43 + x, 2.72, 1.0, -0.3 + x, 2.2, 0.9));
    x = x < 1e-3 ? x + 1e-7 : 0.0;
  }
}
BENCHMARK(BM_FloorObservables);

// The whole floor of one row.
void BM_FloorRow(benchmark::State& state) {
  const Object object = ceres();
  double jd = kFirstDate;
  for (auto _ : state) {
    const SunFloor s = sun_floor(jd);
    const Vector3 sun{s.log_radius * 0.1, s.log_radius * -0.9, s.log_radius * -0.4};
    const astro::GeocentricPlace p = astro::geocentric_place(jd, object.geometry, sun);
    benchmark::DoNotOptimize(
        observables_floor(p.delta, p.r, s.log_radius, p.delta * 0.1, p.delta * 0.9, p.delta * 0.4) +
        s.sum);
    jd += kStep;
  }
}
BENCHMARK(BM_FloorRow);

}  // namespace
