#include "catalogue/mpc_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "astro/constants.h"
#include "astro/magnitude.h"
#include "time/calendar.h"

namespace mpeph::catalogue {
namespace {

using astro::kFullCircleDegrees;
using astro::kRadiansPerDegree;

// The slope parameter G that the MPC takes when none is published.
constexpr double kStandardSlope = 0.15;

constexpr double kMaxInclination = 180.0;
// The MPC prints n to 1e-8 degree per day and a to 1e-7 AU.
constexpr double kMeanMotionRounding = 0.5e-8;
constexpr double kAxisRounding = 0.5e-7;
constexpr double kKeplerExponent = -1.5;    // n = k a^-1.5
constexpr double kKeplerSlope = 1.5;        // dn/n = -1.5 da/a
constexpr double kAgreementSlack = 1.0001;  // for the arithmetic of the test itself

// One fixed-column field: its name for messages and its columns (from 1).
struct Column {
  const char* name;
  std::size_t first;
  std::size_t last;
};

// Minor-planet format.
constexpr Column kMpDesignation{"designation (columns 1-7)", 1, 7};
constexpr Column kMpH{"H (columns 9-13)", 9, 13};
constexpr Column kMpG{"G (columns 15-19)", 15, 19};
constexpr Column kMpEpoch{"epoch (columns 21-25)", 21, 25};
constexpr Column kMpMeanAnomaly{"mean anomaly (columns 27-35)", 27, 35};
constexpr Column kMpArgPerihelion{"argument of perihelion (columns 38-46)", 38, 46};
constexpr Column kMpNode{"ascending node (columns 49-57)", 49, 57};
constexpr Column kMpInclination{"inclination (columns 60-68)", 60, 68};
constexpr Column kMpEccentricity{"eccentricity (columns 71-79)", 71, 79};
constexpr Column kMpMeanMotion{"mean daily motion (columns 81-91)", 81, 91};
constexpr Column kMpSemimajorAxis{"semimajor axis (columns 93-103)", 93, 103};

// Comet format.
constexpr Column kCoDesignation{"designation (columns 1-12)", 1, 12};
constexpr Column kCoPerihelionYear{"perihelion year (columns 15-18)", 15, 18};
constexpr Column kCoPerihelionMonth{"perihelion month (columns 20-21)", 20, 21};
constexpr Column kCoPerihelionDay{"perihelion day (columns 23-29)", 23, 29};
constexpr Column kCoPerihelionTime{"perihelion time (columns 15-29)", 15, 29};
constexpr Column kCoQ{"perihelion distance (columns 31-39)", 31, 39};
constexpr Column kCoEccentricity{"eccentricity (columns 42-49)", 42, 49};
constexpr Column kCoArgPerihelion{"argument of perihelion (columns 52-59)", 52, 59};
constexpr Column kCoNode{"ascending node (columns 62-69)", 62, 69};
constexpr Column kCoInclination{"inclination (columns 72-79)", 72, 79};
constexpr Column kCoEpoch{"epoch (columns 82-89)", 82, 89};
constexpr Column kCoH{"absolute magnitude (columns 92-95)", 92, 95};
constexpr Column kCoSlope{"slope parameter (columns 97-100)", 97, 100};

// Columns of the field, blank-filled past the end of the line.
std::string columns_of(std::string_view line, const Column& c) {
  const std::size_t first = c.first - 1;
  const std::size_t width = c.last - first;
  std::string text(first < line.size() ? line.substr(first, width) : std::string_view());
  text.resize(width, ' ');
  return text;
}

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool is_blank(std::string_view line, const Column& c) {
  return trimmed(columns_of(line, c)).empty();
}

// Whether the line reaches the last column of the field.
bool reaches(std::string_view line, const Column& c) { return line.size() >= c.last; }

// The whole of the text as a number of type T, or nothing: a blank text, a
// text that is not a number in every character, or one out of T's range.
template <typename T>
std::optional<T> number_in(std::string_view t) {
  T v{};
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// Reads the field as a number; the error names the field.
struct Reader {
  std::string_view line;
  std::optional<FieldError> error;

  void fail(const Column& c, std::string reason) {
    if (!error) error = FieldError{c.name, std::move(reason)};
  }

  // A line cut short before the end of a field it needs would give another
  // number (or none): it is an error, never a blank.
  bool cut_short(const Column& c) {
    if (reaches(line, c)) return false;
    fail(c, "the line ends at column " + std::to_string(line.size()) +
                (line.size() >= c.first ? ", inside this field, after \"" +
                                              std::string(trimmed(columns_of(line, c))) + "\""
                                        : ", before this field"));
    return true;
  }

  // The field's number of type T, or 0 with the error `wrong` (the field's
  // text follows it) where it holds none.
  template <typename T>
  T number(const Column& c, const char* wrong) {
    if (cut_short(c)) return 0;
    const std::string text = columns_of(line, c);
    const std::string_view t = trimmed(text);
    const std::optional<T> v = number_in<T>(t);
    if (!v) fail(c, std::string(wrong) + ": \"" + std::string(t) + "\"");
    return v.value_or(0);
  }

  double real(const Column& c) {
    if (cut_short(c)) return 0.0;
    if (is_blank(line, c)) {
      fail(c, "blank");
      return 0.0;
    }
    const double v = number<double>(c, "not a number");
    if (std::isfinite(v)) return v;
    fail(c, "not a finite number: \"" + std::string(trimmed(columns_of(line, c))) + "\"");
    return 0.0;
  }

  int integer(const Column& c) { return number<int>(c, "not a whole number"); }

  void angle(const Column& c, double v, double upper, bool upper_included) {
    if (v < 0.0 || v > upper || (v == upper && !upper_included)) {
      fail(c, "out of range: " + std::string(trimmed(columns_of(line, c))) + " (0 to " +
                  std::to_string(static_cast<int>(upper)) +
                  (upper_included ? ")" : ", not included)"));
    }
  }

  void positive(const Column& c, double v) {
    if (!(v > 0.0)) fail(c, "must be greater than 0: " + std::string(trimmed(columns_of(line, c))));
  }
};

// A day of the month (with its fraction) that the calendar has: a 31 of
// April or a 29 of February in a common year is not moved on silently.
bool valid_date(int year, int month, double day) {
  return month >= 1 && month <= time::kMonthsPerYear && day >= 1.0 &&
         day < time::days_in_month(year, month) + 1.0;
}

// The packed epoch "K25BL": century letter, two digits of the year, month
// (1-9, A-C) and day (1-9, A-V).
std::optional<time::CalendarDate> unpack_epoch(std::string_view s) {
  constexpr int kCenturyLetterBase = 10;
  constexpr int kLetterBase = 10;
  const auto code = [&](char c) {
    return c >= '1' && c <= '9' ? c - '0' : c >= 'A' && c <= 'V' ? c - 'A' + kLetterBase : 0;
  };
  if (s.size() != 5 || s[0] < 'A' || s[0] > 'Z' || s[1] < '0' || s[1] > '9' || s[2] < '0' ||
      s[2] > '9') {
    return std::nullopt;
  }
  const int year = (s[0] - 'A' + kCenturyLetterBase) * 100 + (s[1] - '0') * 10 + (s[2] - '0');
  const int month = code(s[3]);
  const int day = code(s[4]);
  if (!valid_date(year, month, day)) return std::nullopt;
  return time::CalendarDate{year, month, static_cast<double>(day)};
}

void read_orientation(Reader& r, SourceOrbit& o, const Column& w, const Column& n,
                      const Column& i) {
  o.arg_perihelion = r.real(w);
  r.angle(w, o.arg_perihelion, kFullCircleDegrees, false);
  o.node = r.real(n);
  r.angle(n, o.node, kFullCircleDegrees, false);
  o.inclination = r.real(i);
  r.angle(i, o.inclination, kMaxInclination, true);
}

// n and a of a record are two forms of one number (n = k a^-1.5); a record
// whose n differs from that of its a by more than the rounding of their
// printed digits is inconsistent, and converting it would pick one of the two.
void check_mean_motion(Reader& r, const SourceOrbit& o) {
  const double n_of_a = kepler_mean_motion(o.semimajor_axis);
  const double allowed =
      (kMeanMotionRounding + kKeplerSlope * n_of_a * kAxisRounding / o.semimajor_axis) *
      kAgreementSlack;
  if (std::abs(o.mean_motion - n_of_a) > allowed) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%.8f disagrees with the semimajor axis %.7f AU, whose mean motion is %.8f",
                  o.mean_motion, o.semimajor_axis, n_of_a);
    r.fail(kMpMeanMotion, text);
  }
}

// The text seen in the field, in quotes.
std::string quoted(std::string_view line, const Column& c) {
  std::string text = "\"";
  text.append(trimmed(columns_of(line, c)));
  text.append("\"");
  return text;
}

// The magnitude law: mpeph takes a slope field of 2.0 or more as the slope n
// of the comet law and a smaller one as G of the (H, G) law.  Neither a G of
// 2.0 or more nor a comet slope below 2.0 occurs in today's catalogues; such
// a line would get the other law, so it is an error, never a silent change.
void check_minor_planet_slope(Reader& r, const SourceOrbit& o) {
  if (o.slope_given && o.slope >= astro::kCometLawSlope) {
    r.fail(kMpG, quoted(r.line, kMpG) +
                     ": mpeph takes a slope of 2.0 or more as a comet's, so G must be below 2.0");
  }
}

// G of the (H, G) law: a slope outside what the law takes gives no
// magnitude at some phase angles (the run would end with the report 2105
// at the first such row).
void check_phase_law_slope(Reader& r, const SourceOrbit& o) {
  if (o.slope_given && o.slope < astro::kCometLawSlope && !astro::phase_law_takes(o.slope)) {
    char range[96];
    std::snprintf(range, sizeof range, "%.5f to %.1f", astro::kLeastPhaseLawSlope,
                  astro::kGreatestPhaseLawSlope);
    r.fail(kMpG, std::string(trimmed(columns_of(r.line, kMpG))) +
                     ": mpeph's (H, G) law takes G from " + range +
                     " only (beyond, it gives no magnitude at some phase angles)");
  }
}

void check_comet_slope(Reader& r, const SourceOrbit& o) {
  if (!r.error && o.slope < astro::kCometLawSlope) {
    r.fail(kCoSlope, quoted(r.line, kCoSlope) +
                         ": the comet law needs a slope n of 2.0 or more (mpeph takes a smaller "
                         "one as G of the minor planets' law)");
  }
}

std::variant<SourceOrbit, FieldError> parse_minor_planet(std::string_view line) {
  Reader r{line, std::nullopt};
  SourceOrbit o;
  o.format = SourceOrbit::Format::minor_planet;
  const auto designation = unpack_minor_planet_designation(columns_of(line, kMpDesignation));
  if (!designation) {
    r.fail(kMpDesignation,
           "not a packed designation: \"" + columns_of(line, kMpDesignation) + "\"");
  }
  o.abs_magnitude = r.real(kMpH);
  r.cut_short(kMpG);
  o.slope_given = !is_blank(line, kMpG);
  o.slope = o.slope_given ? r.real(kMpG) : kStandardSlope;
  check_minor_planet_slope(r, o);
  check_phase_law_slope(r, o);
  const auto epoch = unpack_epoch(columns_of(line, kMpEpoch));
  if (!epoch) r.fail(kMpEpoch, "not a packed date: \"" + columns_of(line, kMpEpoch) + "\"");
  o.mean_anomaly = r.real(kMpMeanAnomaly);
  r.angle(kMpMeanAnomaly, o.mean_anomaly, kFullCircleDegrees, false);
  read_orientation(r, o, kMpArgPerihelion, kMpNode, kMpInclination);
  o.eccentricity = r.real(kMpEccentricity);
  if (o.eccentricity < 0.0 || o.eccentricity >= 1.0) {
    r.fail(kMpEccentricity, "must lie in 0 to 1 (not included) in this format: " +
                                std::string(trimmed(columns_of(line, kMpEccentricity))));
  }
  o.mean_motion = r.real(kMpMeanMotion);
  r.positive(kMpMeanMotion, o.mean_motion);
  o.semimajor_axis = r.real(kMpSemimajorAxis);
  r.positive(kMpSemimajorAxis, o.semimajor_axis);
  if (!r.error) check_mean_motion(r, o);
  if (r.error) return *r.error;
  o.designation = *designation;
  o.epoch_date = *epoch;
  o.epoch_jd = time::calendar_to_jd(epoch->year, epoch->month, epoch->day);
  o.epoch_given = true;
  return o;
}

// The comet epoch "20240629" (year, month, day), which may be blank.
void read_comet_epoch(Reader& r, SourceOrbit& o) {
  if (r.cut_short(kCoEpoch)) return;
  const std::string text = columns_of(r.line, kCoEpoch);
  if (trimmed(text).empty()) return;
  const std::string_view digits = text;
  const std::optional<int> year = number_in<int>(digits.substr(0, 4));
  const std::optional<int> month = number_in<int>(digits.substr(4, 2));
  const std::optional<int> day = number_in<int>(digits.substr(6, 2));
  if (!year || !month || !day || !valid_date(*year, *month, *day)) {
    r.fail(kCoEpoch, "not a date YYYYMMDD: \"" + text + "\"");
    return;
  }
  o.epoch_date = time::CalendarDate{*year, *month, static_cast<double>(*day)};
  o.epoch_jd = time::calendar_to_jd(*year, *month, static_cast<double>(*day));
  o.epoch_given = true;
}

std::variant<SourceOrbit, FieldError> parse_comet(std::string_view line) {
  Reader r{line, std::nullopt};
  SourceOrbit o;
  o.format = SourceOrbit::Format::comet;
  const auto designation = unpack_comet_designation(columns_of(line, kCoDesignation));
  if (!designation) {
    r.fail(kCoDesignation, "not a comet number or packed designation: \"" +
                               columns_of(line, kCoDesignation) + "\"");
  }
  const int year = r.integer(kCoPerihelionYear);
  const int month = r.integer(kCoPerihelionMonth);
  const double day = r.real(kCoPerihelionDay);
  if (!r.error && !valid_date(year, month, day)) {
    r.fail(kCoPerihelionMonth, "not a date: \"" + columns_of(line, kCoPerihelionTime) + "\"");
  }
  o.perihelion_distance = r.real(kCoQ);
  r.positive(kCoQ, o.perihelion_distance);
  o.eccentricity = r.real(kCoEccentricity);
  if (o.eccentricity < 0.0) {
    r.fail(kCoEccentricity, "negative: " + std::string(trimmed(columns_of(line, kCoEccentricity))));
  }
  read_orientation(r, o, kCoArgPerihelion, kCoNode, kCoInclination);
  read_comet_epoch(r, o);
  o.abs_magnitude = r.real(kCoH);
  if (reaches(line, kCoSlope) && is_blank(line, kCoSlope)) {
    r.fail(kCoSlope, "blank: the comet law needs the slope n, 2.0 or more");
  }
  o.slope = r.real(kCoSlope);
  o.slope_given = true;
  check_comet_slope(r, o);
  if (r.error) return *r.error;
  o.designation = *designation;
  o.perihelion_jd = time::calendar_to_jd(year, month, day);
  return o;
}

// The columns that name each field in messages.  A comet line gives the
// orbit's size and timing by q and T: a minor planet's a, n and M are named
// by those there.
struct FieldColumns {
  SourceField field;
  const Column* minor_planet;
  const Column* comet;
};
constexpr FieldColumns kFieldColumns[] = {
    {SourceField::designation, &kMpDesignation, &kCoDesignation},
    {SourceField::abs_magnitude, &kMpH, &kCoH},
    {SourceField::slope, &kMpG, &kCoSlope},
    {SourceField::epoch, &kMpEpoch, &kCoEpoch},
    {SourceField::mean_anomaly, &kMpMeanAnomaly, &kCoPerihelionTime},
    {SourceField::arg_perihelion, &kMpArgPerihelion, &kCoArgPerihelion},
    {SourceField::node, &kMpNode, &kCoNode},
    {SourceField::inclination, &kMpInclination, &kCoInclination},
    {SourceField::eccentricity, &kMpEccentricity, &kCoEccentricity},
    {SourceField::mean_motion, &kMpMeanMotion, &kCoQ},
    {SourceField::semimajor_axis, &kMpSemimajorAxis, &kCoQ},
    {SourceField::perihelion_time, &kMpMeanAnomaly, &kCoPerihelionTime},
    {SourceField::perihelion_distance, &kMpSemimajorAxis, &kCoQ},
};

const Column& column_of(SourceOrbit::Format format, SourceField field) {
  for (const FieldColumns& f : kFieldColumns) {
    if (f.field == field) return format == SourceOrbit::Format::comet ? *f.comet : *f.minor_planet;
  }
  return kMpDesignation;
}

}  // namespace

PerihelionTerms perihelion_terms(const SourceOrbit& s) {
  if (s.format == SourceOrbit::Format::comet) return {s.perihelion_distance, s.perihelion_jd};
  const double n = kepler_mean_motion(s.semimajor_axis);
  return {(1.0 - s.eccentricity) * s.semimajor_axis,
          s.epoch_jd - std::remainder(s.mean_anomaly, kFullCircleDegrees) / n};
}

double orbit_epoch(const SourceOrbit& s) { return s.epoch_given ? s.epoch_jd : s.perihelion_jd; }

bool is_comet_line(std::string_view line) {
  const std::string year = columns_of(line, kCoPerihelionYear);
  for (char c : year) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

ColumnSpan field_columns(SourceOrbit::Format format, SourceField field) {
  const Column& c = column_of(format, field);
  return {c.first, c.last};
}

std::string field_name(SourceOrbit::Format format, SourceField field) {
  return column_of(format, field).name;
}

FieldError source_field_error(std::string_view line, SourceOrbit::Format format, SourceField field,
                              const std::string& reason) {
  const Column& c = column_of(format, field);
  std::string text = quoted(line, c);
  text.append(": ");
  text.append(reason);
  return FieldError{c.name, std::move(text)};
}

double kepler_mean_motion(double a) {
  return astro::kGaussK / kRadiansPerDegree * std::pow(a, kKeplerExponent);
}

std::variant<SourceOrbit, FieldError> parse_mpc_line(std::string_view line) {
  return is_comet_line(line) ? parse_comet(line) : parse_minor_planet(line);
}

}  // namespace mpeph::catalogue
