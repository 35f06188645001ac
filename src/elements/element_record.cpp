#include "elements/element_record.h"

#include <array>
#include <cstddef>

#include "astro/constants.h"
#include "checked/checked_math.h"
#include "elements/element_layouts.h"
#include "elements/packed_name.h"
#include "ends/places.h"
#include "ends/run_end.h"
#include "fields/format.h"
#include "time/calendar.h"

namespace mpeph::elements {
namespace {

// The fields of an element line as read, before conversion.
struct RawElements {
  std::string name = std::string(kNameLength, ' ');
  double abs_magnitude = 0.0;
  double slope = kDefaultSlope;
  double mean_anomaly = 0.0;  // degrees; or days from perihelion to the epoch
  double arg_perihelion = 0.0;
  double node = 0.0;
  double inclination = 0.0;
  double eccentricity = 0.0;
  double mean_motion = 0.0;     // degrees per day
  double semimajor_axis = 0.0;  // AU; or q (e >= 1), or -q (an ellipse)
  std::int32_t epoch_year = 0;  // two-digit field: years after 1900
  std::int32_t epoch_month = 0;
  double epoch_day = 0.0;
};

// Reads the fields of the 94-character record; a field error ends the run
// with the report of an internal record.
void read_or_fail(std::string_view record, const fields::FormatText& format,
                  std::span<const fields::InItem> items) {
  const fields::FieldStatus status = fields::read_internal(record, format, items);
  if (!status.ok()) {
    throw ends::internal_record_failure(status.code, ends::place::kElementFields);
  }
}

bool is_packed_layout(std::string_view record) {
  const fields::FormatText& format = fields::format_of<kLayoutTestFormat>();
  std::string column73(1, ' ');
  const std::array items = {fields::InItem::of(column73)};
  read_or_fail(record, format, items);
  return column73[0] == kPackedLayoutMark;
}

RawElements read_packed_layout(std::string_view record) {
  const fields::FormatText& format = fields::format_of<kPackedFormat>();
  RawElements raw;
  std::string packed(kPackedFieldLength, ' ');
  const std::array items = {fields::InItem::of(packed),
                            fields::InItem::of(raw.abs_magnitude),
                            fields::InItem::of(raw.mean_anomaly),
                            fields::InItem::of(raw.arg_perihelion),
                            fields::InItem::of(raw.node),
                            fields::InItem::of(raw.inclination),
                            fields::InItem::of(raw.eccentricity),
                            fields::InItem::of(raw.mean_motion),
                            fields::InItem::of(raw.semimajor_axis),
                            fields::InItem::of(raw.slope),
                            fields::InItem::of(raw.epoch_year),
                            fields::InItem::of(raw.epoch_month),
                            fields::InItem::of(raw.epoch_day)};
  read_or_fail(record, format, items);
  raw.name = decode_packed_field(packed);
  return raw;
}

RawElements read_named_layout(std::string_view record) {
  const fields::FormatText& format = fields::format_of<kNamedFormat>();
  RawElements raw;
  const std::array items = {
      fields::InItem::of(raw.name),           fields::InItem::of(raw.abs_magnitude),
      fields::InItem::of(raw.epoch_year),     fields::InItem::of(raw.epoch_month),
      fields::InItem::of(raw.epoch_day),      fields::InItem::of(raw.mean_anomaly),
      fields::InItem::of(raw.arg_perihelion), fields::InItem::of(raw.node),
      fields::InItem::of(raw.inclination),    fields::InItem::of(raw.eccentricity),
      fields::InItem::of(raw.semimajor_axis)};
  read_or_fail(record, format, items);
  return raw;
}

bool epoch_in_range(const RawElements& raw) {
  if (raw.epoch_month < 1 || raw.epoch_month > time::kMonthsPerYear) return false;
  return raw.epoch_day >= time::kFirstDay && raw.epoch_day < time::kDayLimit;
}

bool angle_in_range(double degrees) { return degrees >= 0.0 && degrees < kAngleLimit; }

// How the axis and mean-anomaly fields give the orbit's size and timing.
struct OrbitForm {
  // The mean-anomaly field holds the days from perihelion passage to the
  // epoch, and no mean motion is formed or read.
  bool from_perihelion = false;
  double size = 0.0;  // a, or q when from_perihelion
};

// A parabola or hyperbola carries q in the axis field.  So does an ellipse
// too large for the field's a (100 AU or more), written as -q: a field that
// reads below 0 (not a minus zero).  Every other ellipse carries a.
OrbitForm orbit_form(const RawElements& raw) {
  if (raw.eccentricity >= kOpenOrbitEccentricity) return {true, raw.semimajor_axis};
  if (raw.semimajor_axis < 0.0) return {true, -raw.semimajor_axis};
  return {false, raw.semimajor_axis};
}

// The range tests of the angles, the eccentricity and the orbit size, in this order.
bool orbit_in_range(const RawElements& raw, const OrbitForm& form) {
  if (!angle_in_range(raw.arg_perihelion)) return false;
  if (!angle_in_range(raw.node)) return false;
  if (!angle_in_range(raw.inclination)) return false;
  if (!(raw.eccentricity >= 0.0 && raw.eccentricity < kEccentricityLimit)) return false;
  const double size = form.size;
  if (form.from_perihelion) return size > 0.0 && size < kDistanceLimit;
  return size >= 0.0 && size < kDistanceLimit;
}

}  // namespace

// Kepler's third law for a body of negligible mass: n = k a^(-3/2) radians
// per day, turned into degrees.
double mean_motion_of_axis(double a) {
  return astro::kGaussK * checked::checked_pow(a, -1.5, ends::place::kAxisMeanMotion) /
         astro::kDegree;
}

ElementResult read_element_record(std::string_view record) {
  checked::clear_float_flags();
  std::string line(record.substr(0, kRecordLength));
  line.resize(kRecordLength, ' ');

  const bool packed = is_packed_layout(line);
  RawElements raw = packed ? read_packed_layout(line) : read_named_layout(line);
  const OrbitForm form = orbit_form(raw);
  if (!packed && !form.from_perihelion) {
    raw.mean_motion = mean_motion_of_axis(raw.semimajor_axis);
    // The power comes before the epoch tests: its overflow is reported first.
    checked::check_float_flags(ends::place::kAxisMeanMotion);
  }

  ElementResult result;
  result.outcome = RecordOutcome::rejected;
  if (!epoch_in_range(raw)) return result;
  const double epoch_jd =
      time::calendar_to_jd(raw.epoch_year + kEpochYearBase, raw.epoch_month, raw.epoch_day);
  const double perihelion_jd = form.from_perihelion ? epoch_jd - raw.mean_anomaly
                                                    : epoch_jd - raw.mean_anomaly / raw.mean_motion;
  const time::CalendarDate passage = time::jd_to_calendar(perihelion_jd);
  checked::check_float_flags(ends::place::kPerihelionPassage);
  if (!orbit_in_range(raw, form)) return result;

  OrbitElements& elements = result.elements;
  elements.name = raw.name;
  elements.abs_magnitude = raw.abs_magnitude;
  elements.slope = raw.slope;
  elements.orbit = astro::PerihelionOrbit{
      raw.arg_perihelion,
      raw.node,
      raw.inclination,
      form.from_perihelion ? form.size : (1.0 - raw.eccentricity) * raw.semimajor_axis,
      raw.eccentricity,
      passage};
  checked::check_float_flags(ends::place::kPerihelionDistance);
  result.outcome = RecordOutcome::accepted;
  return result;
}

}  // namespace mpeph::elements
