#include "keyword_elements.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "astro/constants.h"
#include "astro/magnitude.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/designation_text.h"
#include "catalogue/mpc_line.h"
#include "elements/element_layouts.h"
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

// A value as the words show it: the shortest text that reads back as it.
std::string value_text(double v) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string date_text(const DateArgument& date) {
  if (const std::string* text = std::get_if<std::string>(&date)) {
    return ends::quoted(ends::printable(*text));
  }
  return value_text(std::get<double>(date));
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

  // x with the most decimals that fit the field's columns (a field with its
  // own point may use its whole width); the value read back from them.
  double put_real(const char* keyword, const Field& f, double x) {
    for (int decimals = f.width - 1; decimals >= 0; --decimals) {
      std::string field;
      fields::edit_real(field, x, f.width, decimals);
      if (field.find('*') != std::string::npos) continue;
      put(f.first, field);
      double read = 0.0;
      const std::string_view t = std::string_view(field).substr(field.find_first_not_of(' '));
      std::from_chars(t.data(), t.data() + t.size(), read);
      return read;
    }
    refuse(keyword, value_text(x),
           "more than the " + std::to_string(f.width) + " columns of the line's field hold");
  }

  // An angle of [0, 360): one whose text would read as 360 is written as 0.
  void put_angle(const char* keyword, const Field& f, double x) {
    if (put_real(keyword, f, x) >= astro::kFullCircleDegrees) put_real(keyword, f, 0.0);
  }
};

void check_finite(const char* keyword, double v) {
  if (!std::isfinite(v)) refuse(keyword, value_text(v), "not a finite number");
}

// lower <= v < upper, or <= upper when it is included.
void check_range(const char* keyword, double v, double lower, double upper, bool upper_included,
                 const std::string& more = {}) {
  check_finite(keyword, v);
  if (v < lower || v > upper || (v == upper && !upper_included)) {
    refuse(keyword, value_text(v),
           "out of range (" + value_text(lower) + " to " + value_text(upper) +
               (upper_included ? "" : ", not included") + ")" + more);
  }
}

void check_positive(const char* keyword, double v) {
  check_finite(keyword, v);
  if (!(v > 0.0)) refuse(keyword, value_text(v), "must be greater than 0");
}

// The Julian Date of a date keyword, read in the program's date grammar.
double julian_date(const char* keyword, const DateArgument& date) {
  if (const double* jd = std::get_if<double>(&date)) {
    check_finite(keyword, *jd);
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

std::string minor_planet_line(const KeywordOrbit& o, const catalogue::Designation& d) {
  check_finite("H", o.abs_magnitude);
  if (o.slope) {
    check_range("G", *o.slope, astro::kLeastPhaseLawSlope, astro::kGreatestPhaseLawSlope, true,
                ": mpeph's (H, G) law takes no other G");
  }
  const time::CalendarDate epoch = epoch_date(*o.epoch, kFirstPackedYear, kLastPackedYear);
  check_range("M", o.mean_anomaly, 0.0, astro::kFullCircleDegrees, false);
  check_orientation(o);
  check_range("e", o.eccentricity, 0.0, 1.0, false,
              " for an orbit given by a and M; give q and T for e of 1 or more");
  check_positive("a", o.semimajor_axis);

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
    refuse("e", value_text(o.eccentricity), "reads as 1 from the line's 9 columns of e");
  }
  const double a = line.put_real("a", mp(SourceField::semimajor_axis), o.semimajor_axis);
  if (!(a > 0.0)) refuse("a", value_text(o.semimajor_axis), "reads as 0 from the line's columns");
  // n is Kepler's of the written a, as the reader checks it.
  line.put_real("a", mp(SourceField::mean_motion), catalogue::kepler_mean_motion(a));
  put_name(line, kMpName, o.designation);
  return line.text;
}

std::string comet_line(const KeywordOrbit& o, const catalogue::Designation& d) {
  check_finite("M1", o.abs_magnitude);
  if (!o.slope) refuse("n", "None", "the comet law needs its slope n");
  check_finite("n", *o.slope);
  if (*o.slope < astro::kCometLawSlope) {
    refuse("n", value_text(*o.slope),
           "the comet law needs a slope n of 2.0 or more (mpeph takes a smaller one as G of the "
           "minor planets' law)");
  }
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
    refuse("q", value_text(o.perihelion_distance), "reads as 0 from the line's columns");
  }
  if (line.put_real("e", co(SourceField::eccentricity), o.eccentricity) >=
      elements::kEccentricityLimit) {
    refuse("e", value_text(o.eccentricity),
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
  line.put_real("n", co(SourceField::slope), *o.slope);
  put_name(line, kCoName, o.designation);
  return line.text;
}

}  // namespace

std::variant<std::string, RequestError> catalogue_line_of(const KeywordOrbit& orbit) {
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
    return orbit.comet ? comet_line(orbit, *d) : minor_planet_line(orbit, *d);
  } catch (const Refusal& refusal) {
    return RequestError{refusal.words, kInputRejected};
  }
}

}  // namespace mpeph::python
