// Fuzz target: read_element_record on any first line of ELS.IN.  It either
// rejects the line, accepts elements that pass the range tests, or ends the
// run with a field or arithmetic report; nothing else may come out of it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "checked/checked_math.h"
#include "elements/element_record.h"
#include "ends/run_end.h"
#include "fields/format.h"

namespace {

using mpeph::elements::OrbitElements;

constexpr std::size_t kNameLength = 9;
constexpr double kAngleLimit = 360.0;
constexpr double kEccentricityLimit = 3.0;
constexpr double kDistanceLimit = 100.0;

bool is_field_code(int code) {
  return code == mpeph::fields::kBadRealText || code == mpeph::fields::kFieldTooLong ||
         code == mpeph::fields::kBadIntegerText;
}

bool is_arithmetic_code(int code) { return mpeph::ends::arithmetic_message(code)[0] != '\0'; }

bool angle_ok(double degrees) { return degrees >= 0.0 && degrees < kAngleLimit; }

// The element set of an accepted line lies inside the ranges of the tests.
void check_accepted(const OrbitElements& e) {
  if (e.name.size() != kNameLength) std::abort();
  if (!angle_ok(e.orbit.arg_perihelion) || !angle_ok(e.orbit.node) ||
      !angle_ok(e.orbit.inclination))
    std::abort();
  if (!(e.orbit.e >= 0.0 && e.orbit.e < kEccentricityLimit)) std::abort();
  if (!(e.orbit.q >= 0.0 && e.orbit.q < kDistanceLimit)) std::abort();
  if (!std::isfinite(e.abs_magnitude) || !std::isfinite(e.slope)) std::abort();
  // The calendar date of a perihelion passage far in the past is not
  // promised to be a proper date, only a finite one.
  if (!std::isfinite(e.orbit.perihelion.day)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  try {
    const mpeph::elements::ElementResult result = mpeph::elements::read_element_record(line);
    if (result.outcome == mpeph::elements::RecordOutcome::accepted) check_accepted(result.elements);
  } catch (const mpeph::ends::RunEnd& end) {
    if (end.kind != mpeph::ends::EndKind::error_report) std::abort();
    if (end.error_class != 0) std::abort();
    if (!is_field_code(end.code) && !is_arithmetic_code(end.code)) std::abort();
  }
  return 0;
}
