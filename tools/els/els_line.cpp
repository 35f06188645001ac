#include "els/els_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "astro/constants.h"
#include "astro/two_body.h"
#include "elements/element_layouts.h"
#include "elements/element_record.h"
#include "els/constants.h"
#include "fields/format.h"

namespace mpeph::els {
namespace {

// G is published with two decimals; its own point lets mpeph's F4.1 read both.
constexpr int kSlopeDecimals = 2;
constexpr double kQuarterDay = 0.25;

// Where one data item of a layout stands: its first column (from 0), width
// and the decimals of its descriptor.
struct Spot {
  std::size_t first = 0;
  int width = 0;
  int decimals = 0;
};

// The data items of a format in order, worked out once from the format with
// which mpeph reads the layout.
std::vector<Spot> spots_of(const fields::FormatText& format) {
  std::vector<Spot> spots;
  std::size_t column = 0;
  for (const fields::Descriptor& d : format.descriptors()) {
    for (int r = 0; r < d.repeat; ++r) {
      if (d.kind != fields::Descriptor::Kind::skip) spots.push_back({column, d.width, d.decimals});
      column += static_cast<std::size_t>(d.width);
    }
  }
  return spots;
}

// The items of the packed layout, in the order of its format text.
enum Packed : std::size_t {
  kPField,
  kPH,
  kPM,
  kPW,
  kPNode,
  kPI,
  kPE,
  kPN,
  kPA,
  kPG,
  kPYear,
  kPMonth,
  kPDay,
  kPItems
};
// The items of the named layout.
enum Named : std::size_t {
  kNName,
  kNH,
  kNYear,
  kNMonth,
  kNDay,
  kNM,
  kNW,
  kNNode,
  kNI,
  kNE,
  kNA,
  kNItems
};

struct Layout {
  bool named;
  std::vector<Spot> spots;
  std::size_t length;  // columns written
  std::size_t label, h, year, month, day, m, w, node, i, e, a;
};

const Layout& layout_for(bool named) {
  static const Layout packed = [] {
    Layout l{false,
             spots_of(fields::format_of<elements::kPackedFormat>()),
             elements::kRecordLength,
             kPField,
             kPH,
             kPYear,
             kPMonth,
             kPDay,
             kPM,
             kPW,
             kPNode,
             kPI,
             kPE,
             kPA};
    if (l.spots.size() != kPItems) throw std::logic_error("packed layout items");
    return l;
  }();
  static const Layout named_layout = [] {
    Layout l{true,    spots_of(fields::format_of<elements::kNamedFormat>()),
             0,       kNName,
             kNH,     kNYear,
             kNMonth, kNDay,
             kNM,     kNW,
             kNNode,  kNI,
             kNE,     kNA};
    if (l.spots.size() != kNItems) throw std::logic_error("named layout items");
    l.length = l.spots.back().first + static_cast<std::size_t>(l.spots.back().width);
    return l;
  }();
  return named ? named_layout : packed;
}

const char* item_name(const Layout& l, std::size_t item) {
  if (item == l.label) return l.named ? "name" : "packed field";
  if (item == l.h) return "H";
  if (item == l.m) return "mean anomaly";
  if (item == l.w) return "argument of perihelion";
  if (item == l.node) return "ascending node";
  if (item == l.i) return "inclination";
  if (item == l.e) return "eccentricity";
  if (item == l.a) return "semimajor axis";
  if (!l.named && item == kPN) return "mean motion";
  if (!l.named && item == kPG) return "G";
  return "epoch";
}

// The ELS.IN field, for the reason of a message: "ELS.IN's H (columns 6-10)".
std::string field_name(const Layout& l, std::size_t item) {
  const Spot& s = l.spots[item];
  return "ELS.IN's " + std::string(item_name(l, item)) + " (columns " +
         std::to_string(s.first + 1) + "-" +
         std::to_string(s.first + static_cast<std::size_t>(s.width)) + ")";
}

// The source field whose value an ELS.IN field carries.  A comet line gives
// the orbit's size and timing by q and T, a minor-planet line by a, n and M.
SourceField source_of(const Layout& l, std::size_t item, bool comet) {
  if (item == l.label) return SourceField::designation;
  if (item == l.h) return SourceField::abs_magnitude;
  if (item == l.w) return SourceField::arg_perihelion;
  if (item == l.node) return SourceField::node;
  if (item == l.i) return SourceField::inclination;
  if (item == l.e) return SourceField::eccentricity;
  if (item == l.a) return comet ? SourceField::perihelion_distance : SourceField::semimajor_axis;
  if (item == l.m) return comet ? SourceField::perihelion_time : SourceField::mean_anomaly;
  if (!l.named && item == kPN) {
    return comet ? SourceField::perihelion_distance : SourceField::mean_motion;
  }
  if (!l.named && item == kPG) return SourceField::slope;
  return SourceField::epoch;
}

WriteError error_at(const Layout& l, std::size_t item, bool comet, const std::string& reason) {
  return WriteError{source_of(l, item, comet), reason};
}

// A value edited into its field: the text and the value mpeph reads from it.
struct Fitted {
  std::string text;
  double value = 0.0;
};

double value_of(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  double v = 0.0;
  std::from_chars(text.data() + first, text.data() + text.size(), v);
  return v;
}

// Fits values into the fields of one line, keeping the first failure.
struct Fitter {
  const Layout& layout;
  bool comet = false;
  std::optional<WriteError> error;

  // x with the most decimals (from `most` down) that fit the field's width.
  Fitted fit(std::size_t item, double x, int most) {
    const Spot& s = layout.spots[item];
    for (int d = most; d >= 0; --d) {
      std::string text;
      fields::edit_real(text, x, s.width, d);
      if (text.find('*') == std::string::npos) return {text, value_of(text)};
    }
    fail(item, field_name(layout, item) + " cannot hold " + number_text(x) + " in its " +
                   std::to_string(s.width) + " columns");
    return {std::string(static_cast<std::size_t>(s.width), ' '), 0.0};
  }
  // The named layout's fields are short: they take every decimal their
  // columns hold.  The packed layout's hold ten significant digits with the
  // decimals of their descriptors, which keeps its columns apart.
  Fitted fit(std::size_t item, double x) {
    const Spot& s = layout.spots[item];
    return fit(item, x, layout.named ? s.width - 1 : s.decimals);
  }

  // An angle of [0, 360) whose text would read as 360 is written as 0.
  Fitted fit_angle(std::size_t item, double x) {
    Fitted f = fit(item, x);
    return f.value >= kFullCircleDegrees ? fit(item, 0.0) : f;
  }

  void fail(std::size_t item, const std::string& reason) {
    if (!error) error = error_at(layout, item, comet, reason);
  }
};

// How the line gives the orbit's size and timing.
enum class Form {
  mean_anomaly,  // e < 1: a, and M at the epoch (with n in the packed layout)
  perihelion,    // e < 1: -q, and the days from perihelion to the epoch
  open,          // e >= 1: q, and the days from perihelion to the epoch
};

// The largest q that the perihelion form of an ellipse holds: the packed
// layout's axis needs its point in column 73 ("-9.9999999").
double perihelion_form_limit(const Layout& l) {
  constexpr double kPackedPerihelionLimit = 10.0;
  return l.named ? elements::kDistanceLimit : kPackedPerihelionLimit;
}

double jd_of(const time::CalendarDate& d) { return time::calendar_to_jd(d.year, d.month, d.day); }

// The first and the last day an epoch can fall on (0h).
double first_epoch_jd() {
  static const double first = time::calendar_to_jd(kFirstEpochYear, 1, 1.0);
  return first;
}
double last_epoch_jd() {
  static const double last = time::calendar_to_jd(kLastEpochYear, 12, 31.0);
  return last;
}

// The Julian Date of 0h nearest to jd within the years an epoch can carry.
double epoch_day_near(double jd) {
  const double day = std::round(jd - 0.5) + 0.5;
  return std::min(std::max(day, first_epoch_jd()), last_epoch_jd());
}

// The mean motion (radians per day) with which mpeph moves a line of these
// written e and a: q = (1 - e) a as its reader forms it, then n as its
// two-body motion forms it from q and e.
double mpeph_motion(double e, double a) {
  const double q = (1.0 - e) * a;
  return astro::conic_size(q, e, astro::kGaussK).n;
}

// The perihelion passage of mpeph's orbit (mean motion n, rad/day) whose mean
// anomaly at t0 is the source's, chosen near the epoch when one is given,
// otherwise the latest one up to the end of 1999 (or, for an orbit with no
// passage in 1900-1999, the one nearest to those years).
double written_passage(const ElsOrbit& o, double n) {
  const double two_pi = 2.0 * std::numbers::pi;
  double m0 = std::remainder(o.mean_anomaly * kRadiansPerDegree, two_pi);
  const double base = o.t0 - m0 / n;
  const double period = two_pi / n;
  if (o.epoch) return base + std::round((jd_of(*o.epoch) - base) / period) * period;
  const double first = first_epoch_jd();
  const double last = last_epoch_jd();
  double t = base + std::floor((last + 0.5 - base) / period) * period;
  if (t < first - 0.5 && (first - t) > (t + period - last)) t += period;
  return t;
}

}  // namespace

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

namespace {

// The size field: q (e >= 1), -q (the perihelion form) or a.  The packed
// axis keeps the decimals of its descriptor: its point marks the layout in
// column 73.
Fitted fit_size(Fitter& fitter, const ElsOrbit& o, Form form) {
  const Layout& l = fitter.layout;
  const double size = form == Form::open         ? o.perihelion_distance
                      : form == Form::perihelion ? -o.perihelion_distance
                                                 : o.semimajor_axis;
  return l.named ? fitter.fit(l.a, size) : fitter.fit(l.a, size, l.spots[l.a].decimals);
}

// What mpeph would do with the written e and size, when it is not the orbit
// meant: another conic, a size out of range, a point out of column 73.
std::optional<WriteError> check_written(const ElsOrbit& o, Form form, const Fitted& e,
                                        const Fitted& a, const Layout& l) {
  if ((e.value >= 1.0) != (form == Form::open)) {
    return error_at(l, l.e, o.comet,
                    "rounds across 1 in " + field_name(l, l.e) + " (\"" + e.text +
                        "\"): mpeph would take another conic");
  }
  const double size = form == Form::perihelion ? -a.value : a.value;
  const bool point_in_place = l.named || a.text[2] == elements::kPackedLayoutMark;
  if (!(size > 0.0) || size >= elements::kDistanceLimit || !point_in_place) {
    return error_at(l, l.a, o.comet,
                    field_name(l, l.a) + " would read \"" + a.text + "\", which mpeph " +
                        (point_in_place ? "rejects (0 to 100 AU)" : "reads in the named layout"));
  }
  return std::nullopt;
}

// The epoch of the line: the one asked for, or 0h of the day nearest to the
// written perihelion passage within 1900-1999.
time::CalendarDate epoch_of(const ElsOrbit& o, double passage) {
  if (o.epoch) return *o.epoch;
  // The calendar date of a 0h Julian Date: taken a quarter day later and
  // its day cut to the whole day, so that a day of 31.9999999 cannot occur.
  time::CalendarDate epoch = time::jd_to_calendar(epoch_day_near(passage) + kQuarterDay);
  epoch.day = std::floor(epoch.day);
  return epoch;
}

// Whether the mean-anomaly field holds the days from the catalogue's T to
// the epoch with all of T's decimals (a perihelion passage of 1900-2027 for
// an epoch of 1999 December 31).
bool days_field_holds_t(const ElsOrbit& o, const Layout& l) {
  constexpr int kCatalogueDayDecimals = 4;  // CometEls gives T to 0.0001 day
  const double days = jd_of(epoch_of(o, o.perihelion_jd)) - o.perihelion_jd;
  std::string text;
  fields::edit_real(text, days, l.spots[l.m].width, kCatalogueDayDecimals);
  return text.find('*') == std::string::npos;
}

// The form the orbit is written in, or why mpeph cannot be given it.
std::variant<Form, WriteError> written_form(const ElsOrbit& o, const Layout& l) {
  if (o.eccentricity >= elements::kEccentricityLimit) {
    return error_at(l, l.e, o.comet, elements::kEccentricityRefusal);
  }
  if (o.eccentricity >= elements::kOpenOrbitEccentricity) {
    if (o.perihelion_distance < elements::kDistanceLimit) return Form::open;
    return error_at(l, l.a, o.comet, "mpeph accepts q < 100 AU only");
  }
  const bool q_fits = o.perihelion_distance < perihelion_form_limit(l);
  // A comet's T goes in exactly where the packed layout holds its q and the
  // day field the days to the epoch with T's decimals.  Otherwise, and in the
  // named layout, whose day field has two decimals only, a passage of
  // mpeph's own motion near the epoch, with a small M, keeps the comet's
  // place better.
  if (o.semimajor_axis < elements::kDistanceLimit) {
    const bool exact = o.comet && q_fits && !l.named && days_field_holds_t(o, l);
    return exact ? Form::perihelion : Form::mean_anomaly;
  }
  if (q_fits) return Form::perihelion;
  if (l.named) return error_at(l, l.a, o.comet, "mpeph accepts q < 100 AU only");
  return error_at(l, l.a, o.comet,
                  "an ellipse of a = " + number_text(o.semimajor_axis) +
                      " AU and q = " + number_text(o.perihelion_distance) +
                      " AU: ELS.IN's axis field holds a below 100 AU only, and the packed "
                      "layout holds the perihelion form below q = 10 AU only (its point stays in "
                      "column 73); --named holds q below 100 AU");
}

// The line being written, and where its items go.
struct LineText {
  const Layout& l;
  std::string text;
  void place(std::size_t item, const std::string& field) {
    text.replace(l.spots[item].first, field.size(), field);
  }
};

// Year, month and day of the epoch with their leading zeros: "990726".
void place_epoch(LineText& line, const time::CalendarDate& epoch) {
  const auto two_digits = [](std::int32_t v) {
    if (v >= 0 && v <= 99) {
      return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(v));
    return std::string(text);
  };
  line.place(line.l.year, two_digits(epoch.year - elements::kEpochYearBase));
  line.place(line.l.month, two_digits(epoch.month));
  line.place(line.l.day, two_digits(static_cast<std::int32_t>(epoch.day)));
}

// What the motion fields are written from: the written e and size, and the
// days from the written perihelion passage to the epoch.
struct WrittenMotion {
  double e = 0.0;
  double size = 0.0;
  double days = 0.0;
};

// The mean-anomaly field (M, or the days from perihelion) and, in the packed
// layout, the mean motion.
void place_motion(LineText& line, Fitter& fitter, const ElsOrbit& o, Form form,
                  const WrittenMotion& w) {
  const Layout& l = line.l;
  if (form != Form::mean_anomaly) {
    line.place(l.m, fitter.fit(l.m, w.days, l.spots[l.m].width - 1).text);
    if (!o.named) line.place(kPN, fitter.fit(kPN, 0.0).text);
  } else if (o.named) {
    // mpeph divides M by the mean motion it forms from the axis.
    line.place(l.m, fitter.fit(l.m, elements::mean_motion_of_axis(w.size) * w.days).text);
  } else {
    const Fitted n = fitter.fit(kPN, mpeph_motion(w.e, w.size) / astro::kDegree);
    line.place(kPN, n.text);
    // M / n is the time from perihelion: M takes every decimal its columns
    // hold, since a slow object has a small n to divide its rounding by.
    line.place(l.m, fitter.fit(l.m, n.value * w.days, l.spots[l.m].width - 1).text);
  }
}

}  // namespace

std::variant<ElsLine, WriteError> write_els_line(const ElsOrbit& o) {
  const Layout& l = layout_for(o.named);
  const auto chosen = written_form(o, l);
  if (const auto* e = std::get_if<WriteError>(&chosen)) return *e;
  const Form form = std::get<Form>(chosen);
  Fitter fitter{l, o.comet, std::nullopt};
  LineText line{l, std::string(l.length, ' ')};

  line.place(l.label, o.label);
  line.place(l.h, fitter.fit(l.h, o.abs_magnitude).text);
  line.place(l.w, fitter.fit_angle(l.w, o.angles.arg_perihelion).text);
  line.place(l.node, fitter.fit_angle(l.node, o.angles.node).text);
  line.place(l.i, fitter.fit(l.i, o.angles.inclination).text);
  const Fitted e = fitter.fit(l.e, o.eccentricity);
  line.place(l.e, e.text);
  const Fitted a = fit_size(fitter, o, form);
  line.place(l.a, a.text);
  if (fitter.error) return *fitter.error;
  if (auto wrong = check_written(o, form, e, a, l)) return *wrong;

  // The epoch and the days from the written perihelion passage to it: the
  // source's own passage where the line carries it, else one of mpeph's
  // motion of the written a and e.
  const double passage = form == Form::mean_anomaly
                             ? written_passage(o, mpeph_motion(e.value, a.value))
                             : o.perihelion_jd;
  ElsLine out;
  out.epoch = epoch_of(o, passage);
  place_epoch(line, out.epoch);
  place_motion(line, fitter, o, form, {e.value, a.value, jd_of(out.epoch) - passage});
  if (!o.named) line.place(kPG, fitter.fit(kPG, o.slope, kSlopeDecimals).text);
  if (fitter.error) return *fitter.error;

  out.text = std::move(line.text);
  // A line whose epoch is not the instant its orbit osculates at is marked,
  // so that mpeph refuses to integrate the planets' pull from it.
  out.epoch_moved = jd_of(out.epoch) != o.t0;
  if (out.epoch_moved) {
    out.text.resize(std::max(out.text.size(), elements::kMovedEpochColumn), ' ');
    out.text[elements::kMovedEpochColumn - 1] = elements::kMovedEpochMark;
  }
  return out;
}

}  // namespace mpeph::els
