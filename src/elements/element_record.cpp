#include "elements/element_record.h"

#include <array>
#include <cstddef>
#include <optional>

#include "astro/constants.h"
#include "checked/checked_math.h"
#include "elements/element_diagnosis.h"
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
// with the report of an internal record, its cause the field of the layout
// that failed.
void read_or_fail(std::string_view record, const fields::FormatText& format,
                  std::span<const fields::InItem> items, Layout layout) {
  const fields::FieldStatus status = fields::read_internal(record, format, items);
  if (!status.ok()) {
    ends::RunEnd end = ends::internal_record_failure(status.code, ends::place::kElementFields);
    if (status.item >= 0) {
      const ElementField field = field_of_item(layout, static_cast<std::size_t>(status.item));
      end.cause.what = field_words(record, layout, field) + " is not a number";
    }
    throw end;
  }
}

bool is_packed_layout(std::string_view record) {
  const fields::FormatText& format = fields::format_of<kLayoutTestFormat>();
  std::string column73(1, ' ');
  const std::array items = {fields::InItem::of(column73)};
  read_or_fail(record, format, items, Layout::packed);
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
  read_or_fail(record, format, items, Layout::packed);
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
  read_or_fail(record, format, items, Layout::named);
  return raw;
}

// A value that fails its range test: its field, the value read and the
// range it must lie in, in words.
struct OutOfRange {
  ElementField field;
  double value;
  std::string range;
};

std::string below(double limit) { return "below " + fields::decimal_words(limit); }

std::optional<OutOfRange> epoch_out_of_range(const RawElements& raw) {
  if (raw.epoch_month < 1 || raw.epoch_month > time::kMonthsPerYear) {
    return OutOfRange{ElementField::epoch_month, static_cast<double>(raw.epoch_month),
                      "1 to " + fields::integer_words(time::kMonthsPerYear)};
  }
  if (!(raw.epoch_day >= time::kFirstDay && raw.epoch_day < time::kDayLimit)) {
    return OutOfRange{ElementField::epoch_day, raw.epoch_day,
                      fields::decimal_words(time::kFirstDay) + " to " + below(time::kDayLimit)};
  }
  return std::nullopt;
}

bool angle_in_range(double degrees) { return degrees >= 0.0 && degrees < kAngleLimit; }

// The rejection of a value out of range.
ElementResult rejected(std::string_view record, Layout layout, const OutOfRange& fault) {
  ElementResult result;
  result.outcome = RecordOutcome::rejected;
  result.rejection =
      ends::Cause::of(field_words(record, layout, fault.field) + " reads as " +
                      fields::decimal_words(fault.value) + ", outside " + fault.range);
  return result;
}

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

// The range tests of the angles, the eccentricity and the orbit size, in
// this order: the first that fails.
std::optional<OutOfRange> orbit_out_of_range(const RawElements& raw, const OrbitForm& form) {
  const std::string angles = "0 to " + below(kAngleLimit);
  if (!angle_in_range(raw.arg_perihelion)) {
    return OutOfRange{ElementField::arg_perihelion, raw.arg_perihelion, angles};
  }
  if (!angle_in_range(raw.node)) return OutOfRange{ElementField::node, raw.node, angles};
  if (!angle_in_range(raw.inclination)) {
    return OutOfRange{ElementField::inclination, raw.inclination, angles};
  }
  if (!(raw.eccentricity >= 0.0 && raw.eccentricity < kEccentricityLimit)) {
    return OutOfRange{ElementField::eccentricity, raw.eccentricity,
                      "0 to " + below(kEccentricityLimit)};
  }
  const double size = form.size;
  if (form.from_perihelion) {
    if (size > 0.0 && size < kDistanceLimit) return std::nullopt;
    return OutOfRange{ElementField::semimajor_axis, raw.semimajor_axis,
                      "q above 0 and " + below(kDistanceLimit)};
  }
  if (size >= 0.0 && size < kDistanceLimit) return std::nullopt;
  return OutOfRange{ElementField::semimajor_axis, raw.semimajor_axis,
                    "0 to " + below(kDistanceLimit)};
}

}  // namespace

// Kepler's third law for a body of negligible mass: n = k a^(-3/2) radians
// per day, turned into degrees.
double mean_motion_of_axis(double a) {
  return astro::kGaussK * checked::checked_pow(a, -1.5, ends::place::kAxisMeanMotion) /
         astro::kDegree;
}

namespace {

ElementResult read_layout(const std::string& line, Layout layout) {
  const bool packed = layout == Layout::packed;
  RawElements raw = packed ? read_packed_layout(line) : read_named_layout(line);
  const OrbitForm form = orbit_form(raw);
  if (!packed && !form.from_perihelion) {
    raw.mean_motion = mean_motion_of_axis(raw.semimajor_axis);
    // The power comes before the epoch tests: its overflow is reported first.
    checked::check_float_flags(ends::place::kAxisMeanMotion);
  }

  if (const auto fault = epoch_out_of_range(raw)) return rejected(line, layout, *fault);
  const double epoch_jd =
      time::calendar_to_jd(raw.epoch_year + kEpochYearBase, raw.epoch_month, raw.epoch_day);
  const double perihelion_jd = form.from_perihelion ? epoch_jd - raw.mean_anomaly
                                                    : epoch_jd - raw.mean_anomaly / raw.mean_motion;
  const time::CalendarDate passage = time::jd_to_calendar(perihelion_jd);
  checked::check_float_flags(ends::place::kPerihelionPassage);
  if (const auto fault = orbit_out_of_range(raw, form)) return rejected(line, layout, *fault);

  ElementResult result;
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
  elements.epoch_jd = epoch_jd;
  elements.epoch_moved = line[kMovedEpochColumn - 1] == kMovedEpochMark;
  checked::check_float_flags(ends::place::kPerihelionDistance);
  result.outcome = RecordOutcome::accepted;
  return result;
}

}  // namespace

// A line that ends the run or is rejected gets the hint of what it looks
// like (a catalogue line, a shifted column, a blank line).
ElementResult read_element_record(std::string_view record) {
  checked::clear_float_flags();
  std::string line(record.substr(0, kRecordLength));
  line.resize(kRecordLength, ' ');
  const Layout layout = is_packed_layout(line) ? Layout::packed : Layout::named;
  try {
    ElementResult result = read_layout(line, layout);
    if (result.outcome == RecordOutcome::rejected) {
      result.rejection.hint = record_hint(line, layout);
    }
    return result;
  } catch (ends::RunEnd& end) {
    if (end.cause.hint.empty()) end.cause.hint = record_hint(line, layout);
    // A catalogue line is the same mistake whichever of its fields gives way
    // first: its report counts as rejected input, as "Input wrong" does.
    end.input_rejected = looks_like_catalogue_line(line);
    throw;
  }
}

}  // namespace mpeph::elements
