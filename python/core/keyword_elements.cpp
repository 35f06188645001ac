#include "keyword_elements.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "astro/constants.h"
#include "astro/magnitude.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/designation.h"
#include "catalogue/designation_text.h"
#include "catalogue/mpc_line.h"
#include "elements/element_layouts.h"
#include "elements/element_record.h"
#include "ends/explain.h"
#include "fields/format.h"
#include "text/date_text.h"
#include "time/calendar.h"

namespace mpeph::python {

namespace {

constexpr int kInputRejected = 1;
constexpr double kMaxInclination = 180.0;
constexpr double kHalfDay = 0.5;
constexpr double kQuarterDay = 0.25;
// The slope parameter G that the MPC takes when none is given.
constexpr double kStandardSlope = 0.15;

// A field of a catalogue line: its first column (from 1) and width.
struct Field {
  std::size_t first;
  int width;
};

using catalogue::SourceField;
using Format = catalogue::SourceOrbit::Format;

Field field_of(Format format, SourceField field) {
  const catalogue::ColumnSpan c = catalogue::field_columns(format, field);
  return {c.first, static_cast<int>(c.last - c.first + 1)};
}

Field mp(SourceField field) { return field_of(Format::minor_planet, field); }
Field co(SourceField field) { return field_of(Format::comet, field); }

// The comet format's perihelion time: the year (four digits), the month
// (two) and the day with its fraction, each after a blank.
constexpr std::size_t kYearDigits = 4;
constexpr std::size_t kMonthOffset = 5;
constexpr std::size_t kDayOffset = 8;
// The columns of the readable designation: columns 167-194 of a minor
// planet's line, 103-158 of a comet's.
constexpr Field kMpName{167, 28};
constexpr Field kCoName{103, 56};

// The years the packed epoch of a minor-planet line holds (century letters
// A to Z), and those a comet line's four digits hold.
constexpr int kFirstPackedYear = 1000;
constexpr int kLastPackedYear = 3599;
constexpr int kLastCometYear = 9999;
constexpr std::string_view kMonthsAndDays = "123456789ABCDEFGHIJKLMNOPQRSTUV";

struct Refusal {
  std::string words;
};

std::string date_text(const DateArgument& date) {
  if (const std::string* text = std::get_if<std::string>(&date)) {
    return ends::quoted(ends::printable(*text));
  }
  return number_words(std::get<double>(date));
}

[[noreturn]] void refuse(const std::string& keyword, const std::string& value,
                         const std::string& reason) {
  throw Refusal{keyword + "=" + value + ": " + reason};
}

// The line being written, blank where no field stands.
struct Line {
  std::string text;

  void put(std::size_t first, std::string_view field) {
    if (text.size() < first - 1 + field.size()) text.resize(first - 1 + field.size(), ' ');
    text.replace(first - 1, field.size(), field);
  }

  // x with the fewest decimals, one at least, that give it back exactly
  // (".46", "4.0", as published but for the zero before the point), or else
  // with the most that fit the field's columns (a field with its own point
  // may use its whole width); the value read back.
  double put_real(const char* keyword, const Field& f, double x) {
    std::optional<std::string> best;
    double best_read = 0.0;
    for (int decimals = 1; decimals < f.width; ++decimals) {
      std::string field;
      fields::edit_real(field, x, f.width, decimals);
      if (field.find('*') != std::string::npos) continue;
      double read = 0.0;
      const std::string_view t = std::string_view(field).substr(field.find_first_not_of(' '));
      std::from_chars(t.data(), t.data() + t.size(), read);
      best = std::move(field);
      best_read = read;
      if (read == x) break;
    }
    if (!best) {
      refuse(keyword, number_words(x),
             "more than the " + std::to_string(f.width) + " columns of the line's field hold");
    }
    put(f.first, *best);
    return best_read;
  }

  // An angle of [0, 360): one whose text would read as 360 is written as 0.
  void put_angle(const char* keyword, const Field& f, double x) {
    if (put_real(keyword, f, x) >= astro::kFullCircleDegrees) put_real(keyword, f, 0.0);
  }
};

void check_finite(const char* keyword, double v) {
  if (!std::isfinite(v)) refuse(keyword, number_words(v), "not a finite number");
}

// lower <= v < upper, or <= upper when it is included.
void check_range(const char* keyword, double v, double lower, double upper, bool upper_included,
                 const std::string& more = {}) {
  check_finite(keyword, v);
  if (v < lower || v > upper || (v == upper && !upper_included)) {
    refuse(keyword, number_words(v),
           "out of range (" + number_words(lower) + " to " + number_words(upper) +
               (upper_included ? "" : ", not included") + ")" + more);
  }
}

void check_positive(const char* keyword, double v) {
  check_finite(keyword, v);
  if (!(v > 0.0)) refuse(keyword, number_words(v), "must be greater than 0");
}

// The Julian Date of a date keyword, read in the program's date grammar.
double julian_date(const char* keyword, const DateArgument& date) {
  if (const double* jd = std::get_if<double>(&date)) {
    check_finite(keyword, *jd);
    // The years the date grammar writes: a calendar date to convert to.
    static const double first = time::calendar_to_jd(0, 1, time::kFirstDay);
    static const double after_last = time::calendar_to_jd(10000, 1, time::kFirstDay);
    if (*jd < first || *jd >= after_last) {
      refuse(keyword, number_words(*jd), "not a Julian Date of the years 0000 to 9999");
    }
    return *jd;
  }
  const std::optional<double> jd = text::parse_date(std::get<std::string>(date));
  if (!jd) {
    refuse(keyword, date_text(date),
           "not a date (" + std::string(text::kDateForms) + ", or a Julian Date)");
  }
  return *jd;
}

// The calendar date of a Julian Date, within the years `first` to `last`.
time::CalendarDate calendar_date(const char* keyword, const DateArgument& date, double jd,
                                 int first, int last) {
  const time::CalendarDate d = time::jd_to_calendar(jd);
  if (d.year < first || d.year > last) {
    refuse(keyword, date_text(date),
           "the line holds the years " + std::to_string(first) + " to " + std::to_string(last));
  }
  return d;
}

// An epoch: 0h of a day, as the catalogues give it.
time::CalendarDate epoch_date(const DateArgument& date, int first, int last) {
  const double jd = julian_date("epoch", date);
  if (jd - kHalfDay != std::floor(jd - kHalfDay)) {
    refuse("epoch", date_text(date),
           "not 0h of a day (a catalogue line's epoch is a whole day: Julian Date .5)");
  }
  // The calendar date of 0h: taken a quarter day later and cut to the whole
  // day, so that the conversion's last bit cannot make it the day before.
  time::CalendarDate day = calendar_date("epoch", date, jd + kQuarterDay, first, last);
  day.day = std::floor(day.day);
  return day;
}

std::string zero_padded(int v, std::size_t width) {
  std::string digits = std::to_string(v);
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

void check_orientation(const KeywordOrbit& o) {
  check_range("peri", o.arg_perihelion, 0.0, astro::kFullCircleDegrees, false);
  check_range("node", o.node, 0.0, astro::kFullCircleDegrees, false);
  check_range("i", o.inclination, 0.0, kMaxInclination, true);
}

// The readable designation in the line's name columns, so that the line
// names its object as a published one does.
void put_name(Line& line, const Field& f, const std::string& designation) {
  const std::string_view text = designation;
  const auto first = text.find_first_not_of(' ');
  const std::string_view name = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (name.size() > static_cast<std::size_t>(f.width)) {
    refuse("designation", ends::quoted(ends::printable(designation)),
           "longer than the " + std::to_string(f.width) + " columns of the line's name");
  }
  line.put(f.first, name);
}

// G of the (H, G) law, when given.
void check_phase_law_slope(const KeywordOrbit& o) {
  check_finite("H", o.abs_magnitude);
  if (o.slope) {
    check_range("G", *o.slope, astro::kLeastPhaseLawSlope, astro::kGreatestPhaseLawSlope, true,
                ": mpeph's (H, G) law takes no other G");
  }
}

// An ellipse by a and M at the epoch.
void check_ellipse(const KeywordOrbit& o) {
  check_range("M", o.mean_anomaly, 0.0, astro::kFullCircleDegrees, false);
  check_range("e", o.eccentricity, 0.0, 1.0, false,
              " for an orbit given by a and M; give q and T for e of 1 or more");
  check_positive("a", o.semimajor_axis);
}

// The slope n of the comet law.
double comet_slope(const KeywordOrbit& o) {
  check_finite("M1", o.abs_magnitude);
  if (!o.slope) refuse("n", "None", "the comet law needs its slope n");
  check_finite("n", *o.slope);
  if (*o.slope < astro::kCometLawSlope) {
    refuse("n", number_words(*o.slope),
           "the comet law needs a slope n of 2.0 or more (mpeph takes a smaller one as G of the "
           "minor planets' law)");
  }
  return *o.slope;
}

std::string minor_planet_line(const KeywordOrbit& o, const catalogue::Designation& d) {
  check_phase_law_slope(o);
  const time::CalendarDate epoch = epoch_date(*o.epoch, kFirstPackedYear, kLastPackedYear);
  check_ellipse(o);
  check_orientation(o);

  Line line;
  line.put(1, catalogue::packed_minor_planet_designation(d));
  line.put_real("H", mp(SourceField::abs_magnitude), o.abs_magnitude);
  if (o.slope) line.put_real("G", mp(SourceField::slope), *o.slope);
  const std::string year = zero_padded(epoch.year % 100, 2);
  line.put(mp(SourceField::epoch).first,
           std::string{static_cast<char>('A' + epoch.year / 100 - 10), year[0], year[1],
                       kMonthsAndDays[static_cast<std::size_t>(epoch.month - 1)],
                       kMonthsAndDays[static_cast<std::size_t>(epoch.day) - 1]});
  line.put_angle("M", mp(SourceField::mean_anomaly), o.mean_anomaly);
  line.put_angle("peri", mp(SourceField::arg_perihelion), o.arg_perihelion);
  line.put_angle("node", mp(SourceField::node), o.node);
  line.put_real("i", mp(SourceField::inclination), o.inclination);
  if (line.put_real("e", mp(SourceField::eccentricity), o.eccentricity) >= 1.0) {
    refuse("e", number_words(o.eccentricity), "reads as 1 from the line's 9 columns of e");
  }
  const double a = line.put_real("a", mp(SourceField::semimajor_axis), o.semimajor_axis);
  if (!(a > 0.0)) refuse("a", number_words(o.semimajor_axis), "reads as 0 from the line's columns");
  // n is Kepler's of the written a, as the reader checks it.
  line.put_real("a", mp(SourceField::mean_motion), catalogue::kepler_mean_motion(a));
  put_name(line, kMpName, o.designation);
  return line.text;
}

std::string comet_line(const KeywordOrbit& o, const catalogue::Designation& d) {
  const double slope = comet_slope(o);
  const double t = julian_date("T", o.perihelion_time);
  const time::CalendarDate passage = calendar_date("T", o.perihelion_time, t, 0, kLastCometYear);
  check_positive("q", o.perihelion_distance);
  check_range("e", o.eccentricity, 0.0, elements::kEccentricityLimit, false);
  check_orientation(o);
  std::optional<time::CalendarDate> epoch;
  if (o.epoch) epoch = epoch_date(*o.epoch, 0, kLastCometYear);

  const Field time = co(SourceField::perihelion_time);
  const Field day{time.first + kDayOffset, time.width - static_cast<int>(kDayOffset)};
  Line line;
  line.put(1, catalogue::packed_comet_designation(d));
  line.put(time.first, zero_padded(passage.year, kYearDigits));
  line.put(time.first + kMonthOffset, zero_padded(passage.month, 2));
  if (line.put_real("T", day, passage.day) >=
      time::days_in_month(passage.year, passage.month) + 1.0) {
    // The day's fraction rounds up into the next month: the next month's 1.0.
    time::CalendarDate next =
        time::jd_to_calendar(std::round(t - kHalfDay) + kHalfDay + kQuarterDay);
    next.day = std::floor(next.day);
    line.put(time.first, zero_padded(next.year, kYearDigits));
    line.put(time.first + kMonthOffset, zero_padded(next.month, 2));
    line.put_real("T", day, next.day);
  }
  if (!(line.put_real("q", co(SourceField::perihelion_distance), o.perihelion_distance) > 0.0)) {
    refuse("q", number_words(o.perihelion_distance), "reads as 0 from the line's columns");
  }
  if (line.put_real("e", co(SourceField::eccentricity), o.eccentricity) >=
      elements::kEccentricityLimit) {
    refuse("e", number_words(o.eccentricity),
           "reads as 3 from the line's columns: " + std::string(elements::kEccentricityRefusal));
  }
  line.put_angle("peri", co(SourceField::arg_perihelion), o.arg_perihelion);
  line.put_angle("node", co(SourceField::node), o.node);
  line.put_real("i", co(SourceField::inclination), o.inclination);
  if (epoch) {
    line.put(co(SourceField::epoch).first, zero_padded(epoch->year, 4) +
                                               zero_padded(epoch->month, 2) +
                                               zero_padded(static_cast<int>(epoch->day), 2));
  }
  line.put_real("M1", co(SourceField::abs_magnitude), o.abs_magnitude);
  line.put_real("n", co(SourceField::slope), slope);
  put_name(line, kCoName, o.designation);
  return line.text;
}

// The items of the packed layout of ELS.IN, in the order of its format,
// and the keyword each carries.
enum PackedItem : std::size_t {
  kLabel,
  kH,
  kMeanAnomaly,
  kArgPerihelion,
  kNode,
  kInclination,
  kEccentricity,
  kMeanMotion,
  kAxis,
  kSlope,
  kEpochYear,
  kEpochMonth,
  kEpochDay,
  kPackedItems
};

// Where an item of the packed layout stands, and the decimals its
// descriptor gives it.
struct PackedSpot {
  std::size_t first = 0;  // from 1
  int width = 0;
  int decimals = 0;
};

PackedSpot packed_spot(std::size_t item) {
  const fields::FormatText& format = fields::format_of<elements::kPackedFormat>();
  const fields::ItemColumns c = fields::item_columns(format, item);
  std::size_t k = 0;
  for (const fields::Descriptor& d : format.descriptors()) {
    if (d.kind == fields::Descriptor::Kind::skip) continue;
    k += static_cast<std::size_t>(d.repeat);
    if (k > item) return {c.first, static_cast<int>(c.width), d.decimals};
  }
  return {c.first, static_cast<int>(c.width), 0};
}

// G is given with two decimals; its own point lets the F4.1 field hold both.
constexpr int kSlopeDecimals = 2;

// x edited into the item's field as its descriptor edits it (G with its two
// decimals); nothing where it does not fit.  An inclination of 100 degrees
// or more (a retrograde orbit) takes one decimal less, as mpeph-els writes
// it: the nine columns of F9.6 hold "162.19176", read by its own point.
std::optional<std::string> packed_field(std::size_t item, double x) {
  const PackedSpot spot = packed_spot(item);
  const int most = item == kSlope ? kSlopeDecimals : spot.decimals;
  const int least = item == kInclination ? most - 1 : most;
  for (int decimals = most; decimals >= least; --decimals) {
    std::string field;
    fields::edit_real(field, x, spot.width, decimals);
    if (field.find('*') == std::string::npos) return field;
  }
  return std::nullopt;
}

// The value that an F field of the packed layout reads back.
double written_value(std::size_t item, double x) {
  const std::optional<std::string> field = packed_field(item, x);
  if (!field) return 0.0;
  const std::string_view t = std::string_view(*field).substr(field->find_first_not_of(' '));
  double read = 0.0;
  std::from_chars(t.data(), t.data() + t.size(), read);
  return read;
}

// The ELS.IN epoch: 0h of a day of 1900-1999.
constexpr int kFirstElsYear = elements::kEpochYearBase;
constexpr int kLastElsYear = elements::kEpochYearBase + 99;
// The perihelion form of an ellipse in the packed layout: -q in the axis
// field, whose point stays in column 73.
constexpr double kPackedPerihelionLimit = 10.0;

std::string els_line(const KeywordOrbit& o, const catalogue::Designation& d) {
  const char* magnitude = o.comet ? "M1" : "H";
  double slope = 0.0;
  double mean_anomaly = 0.0;  // M, or the days from perihelion to the epoch
  double axis = 0.0;          // a, q or -q
  double motion = 0.0;        // n of a minor planet (none is read for a comet)
  time::CalendarDate epoch;
  if (o.comet) {
    slope = comet_slope(o);
    const double t = julian_date("T", o.perihelion_time);
    check_positive("q", o.perihelion_distance);
    check_range("e", o.eccentricity, 0.0, elements::kEccentricityLimit, false);
    const double limit = o.eccentricity < elements::kOpenOrbitEccentricity
                             ? kPackedPerihelionLimit
                             : elements::kDistanceLimit;
    if (o.perihelion_distance >= limit) {
      refuse("q", number_words(o.perihelion_distance),
             o.eccentricity < elements::kOpenOrbitEccentricity
                 ? "an ELS.IN line holds the q of an ellipse below 10 AU only"
                 : "mpeph accepts q < 100 AU only");
    }
    if (o.epoch) {
      epoch = epoch_date(*o.epoch, kFirstElsYear, kLastElsYear);
    } else {
      // Without an epoch, 0h of the day of T.
      epoch = time::jd_to_calendar(std::floor(t - kHalfDay) + kHalfDay + kQuarterDay);
      epoch.day = std::floor(epoch.day);
      if (epoch.year < kFirstElsYear || epoch.year > kLastElsYear) {
        refuse("T", date_text(o.perihelion_time),
               "an ELS.IN line holds an epoch of 1900 to 1999 only: give an epoch of those years");
      }
    }
    mean_anomaly = time::calendar_to_jd(epoch.year, epoch.month, epoch.day) - t;
    axis = o.eccentricity < elements::kOpenOrbitEccentricity ? -o.perihelion_distance
                                                             : o.perihelion_distance;
  } else {
    check_phase_law_slope(o);
    slope = o.slope.value_or(kStandardSlope);
    epoch = epoch_date(*o.epoch, kFirstElsYear, kLastElsYear);
    check_ellipse(o);
    if (o.semimajor_axis >= elements::kDistanceLimit) {
      refuse("a", number_words(o.semimajor_axis), "an ELS.IN line holds a below 100 AU only");
    }
    mean_anomaly = o.mean_anomaly;
    axis = o.semimajor_axis;
    if (!packed_field(kAxis, axis)) {
      refuse("a", number_words(axis),
             "rounds to 100 in the line's columns: an ELS.IN line holds a below 100 AU only");
    }
    const double written_axis = written_value(kAxis, axis);
    if (!(written_axis > 0.0)) {
      refuse("a", number_words(axis), "reads as 0 from the line's columns");
    }
    motion = elements::mean_motion_of_axis(written_axis);
  }
  check_orientation(o);
  const std::string label = catalogue::heading_label(d).field;
  std::string line(elements::kRecordLength, ' ');
  line.replace(packed_spot(kLabel).first - 1, label.size(), label);
  const struct {
    PackedItem item;
    const char* keyword;
    double value;
  } reals[] = {
      {kH, magnitude, o.abs_magnitude},
      {kMeanAnomaly, o.comet ? "T" : "M", mean_anomaly},
      {kArgPerihelion, "peri", o.arg_perihelion},
      {kNode, "node", o.node},
      {kInclination, "i", o.inclination},
      {kEccentricity, "e", o.eccentricity},
      {kMeanMotion, "a", motion},
      {kAxis, o.comet ? "q" : "a", axis},
      {kSlope, o.comet ? "n" : "G", slope},
  };
  for (const auto& r : reals) {
    std::optional<std::string> field = packed_field(r.item, r.value);
    // An angle whose text would read as 360 is the same angle as 0.
    if (field && (r.item == kArgPerihelion || r.item == kNode) &&
        written_value(r.item, r.value) >= astro::kFullCircleDegrees) {
      field = packed_field(r.item, 0.0);
    }
    const std::string columns = std::to_string(packed_spot(r.item).width);
    if (!field && o.comet && r.item == kMeanAnomaly) {
      refuse("T", date_text(o.perihelion_time),
             "the " + number_words(r.value) + " days from T to the epoch are more than the " +
                 columns + " columns of ELS.IN's field hold: give an epoch nearer T");
    }
    if (!field && r.item == kMeanMotion) {
      refuse("a", number_words(o.semimajor_axis),
             "its mean motion of " + number_words(r.value) + " degrees a day is more than the " +
                 columns + " columns of ELS.IN's field hold");
    }
    if (!field) {
      refuse(r.keyword, number_words(r.value),
             "more than the " + columns + " columns of ELS.IN's field hold");
    }
    // An ellipse whose e would read as 1 would be read as an open orbit.
    if (r.item == kEccentricity && o.eccentricity < elements::kOpenOrbitEccentricity &&
        written_value(kEccentricity, o.eccentricity) >= elements::kOpenOrbitEccentricity) {
      refuse("e", number_words(o.eccentricity),
             "reads as 1 from the line's " + columns + " columns of e");
    }
    line.replace(packed_spot(r.item).first - 1, field->size(), *field);
  }
  // The epoch as two digits each, "891001", as the circulars' lines write it.
  line.replace(packed_spot(kEpochYear).first - 1, 2,
               zero_padded(epoch.year - elements::kEpochYearBase, 2));
  line.replace(packed_spot(kEpochMonth).first - 1, 2, zero_padded(epoch.month, 2));
  line.replace(packed_spot(kEpochDay).first - 1, 2, zero_padded(static_cast<int>(epoch.day), 2));
  // The perihelion form needs the axis field's point in column 73.
  if (line[72] != elements::kPackedLayoutMark) {
    refuse(o.comet ? "q" : "a", number_words(axis), "does not fit the packed layout's axis field");
  }
  return line;
}

}  // namespace

std::variant<std::string, RequestError> element_line_of(const KeywordOrbit& orbit) {
  try {
    const std::optional<catalogue::Designation> d = catalogue::read_designation(orbit.designation);
    if (!d) {
      refuse("designation", ends::quoted(ends::printable(orbit.designation)),
             "not a designation as the MPC writes one (\"433\", \"(433) Eros\", \"2004 MN4\", "
             "\"1P/Halley\", \"C/1995 O1\")");
    }
    if (catalogue::is_comet_designation(*d) != orbit.comet) {
      refuse("designation", ends::quoted(ends::printable(orbit.designation)),
             orbit.comet ? "a minor planet's, but the elements are a comet's (q and T)"
                         : "a comet's, but the elements are a minor planet's (a and M)");
    }
    if (orbit.b1950) return els_line(orbit, *d);
    return orbit.comet ? comet_line(orbit, *d) : minor_planet_line(orbit, *d);
  } catch (const Refusal& refusal) {
    return RequestError{refusal.words, kInputRejected};
  }
}

}  // namespace mpeph::python
