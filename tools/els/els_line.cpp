#include "els_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "constants.h"
#include "elements/element_record.h"
#include "fields/format.h"

namespace mpeph::els {
namespace {

constexpr std::size_t kRecordLength = 94;     // the columns mpeph reads of an element line
constexpr std::size_t kLayoutColumn = 73;     // a point here marks the packed layout
constexpr double kReadBackTolerance = 1e-12;  // relative; guards the engine's reading
constexpr int kEpochYearDigits = 100;

// One F field of a layout: its name for messages, width and decimals.
struct RealField {
  const char* name;
  int width;
  int decimals;
};

// Packed layout, columns 1-94.  G gets two decimals: its explicit point lets
// mpeph's F4.1 read both.
constexpr RealField kPackedH{"H (columns 6-10)", 5, 2};
constexpr RealField kPackedM{"mean anomaly (columns 11-20)", 10, 6};
constexpr RealField kPackedW{"argument of perihelion (columns 21-30)", 10, 6};
constexpr RealField kPackedNode{"ascending node (columns 31-40)", 10, 6};
constexpr RealField kPackedI{"inclination (columns 41-49)", 9, 6};
constexpr RealField kPackedE{"eccentricity (columns 50-59)", 10, 8};
constexpr RealField kPackedN{"mean motion (columns 60-70)", 11, 9};
constexpr RealField kPackedA{"semimajor axis (columns 71-80)", 10, 7};
constexpr RealField kPackedG{"G (columns 83-86)", 4, 2};
// Named layout, columns 1-66.
constexpr RealField kNamedH{"H (columns 11-15)", 5, 2};
constexpr RealField kNamedM{"mean anomaly (columns 23-30)", 8, 2};
constexpr RealField kNamedW{"argument of perihelion (columns 31-38)", 8, 2};
constexpr RealField kNamedNode{"ascending node (columns 39-45)", 7, 2};
constexpr RealField kNamedI{"inclination (columns 46-51)", 6, 2};
constexpr RealField kNamedE{"eccentricity (columns 52-59)", 8, 4};
constexpr RealField kNamedA{"semimajor axis (columns 60-66)", 7, 4};

// A value edited into its field, and the value mpeph reads back from it.
struct Fitted {
  int decimals = 0;
  double value = 0.0;
};

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

double read_back(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  double v = 0.0;
  std::from_chars(text.data() + first, text.data() + text.size(), v);
  return v;
}

// The most decimals (up to the field's) with which x fits the field's width.
std::variant<Fitted, FieldError> fit(const RealField& f, double x) {
  for (int d = f.decimals; d >= 0; --d) {
    std::string text;
    fields::edit_real(text, x, f.width, d);
    if (text.find('*') == std::string::npos) return Fitted{d, read_back(text)};
  }
  return FieldError{f.name,
                    number_text(x) + " does not fit in " + std::to_string(f.width) + " columns"};
}

// An angle of [0, 360) whose text would read as 360 is written as 0.
std::variant<Fitted, FieldError> fit_angle(const RealField& f, double x) {
  auto r = fit(f, x);
  if (auto* v = std::get_if<Fitted>(&r); v != nullptr && v->value >= kFullCircleDegrees) {
    return fit(f, 0.0);
  }
  return r;
}

// The fields of one line in the order of its layout.
struct LineFields {
  Fitted h, m, w, node, i, e, n, a, g;
};

std::string epoch_text(const time::CalendarDate& epoch) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d%02d%02d", static_cast<int>(epoch.year - kFirstEpochYear),
                static_cast<int>(epoch.month), static_cast<int>(epoch.day) % kEpochYearDigits);
  return text;
}

std::string f_descriptor(const RealField& f, const Fitted& v) {
  char text[32];
  std::snprintf(text, sizeof text, "F%d.%d", f.width, v.decimals);
  return text;
}

bool near(double read, double written) {
  return std::abs(read - written) <= kReadBackTolerance * std::max(1.0, std::abs(written));
}

// Reads the line back with mpeph's format text of its layout and confirms
// that every field gives the value written and that column 73 tells the layout.
bool reads_back(const std::string& line, bool packed, const LineFields& f,
                const time::CalendarDate& epoch) {
  std::string record = line;
  record.resize(kRecordLength, ' ');
  if ((record[kLayoutColumn - 1] == '.') != packed) return false;
  std::string name(packed ? 5 : 9, ' ');
  double h = 0, m = 0, w = 0, node = 0, i = 0, e = 0, n = 0, a = 0, g = 0, day = 0;
  std::int32_t year = 0, month = 0;
  using fields::InItem;
  if (packed) {
    const std::array items{InItem::of(name), InItem::of(h), InItem::of(m),    InItem::of(w),
                           InItem::of(node), InItem::of(i), InItem::of(e),    InItem::of(n),
                           InItem::of(a),    InItem::of(g), InItem::of(year), InItem::of(month),
                           InItem::of(day)};
    if (!fields::read_internal(record, fields::FormatText(kPackedLayoutFormat), items).ok()) {
      return false;
    }
  } else {
    const std::array items{InItem::of(name), InItem::of(h), InItem::of(year), InItem::of(month),
                           InItem::of(day),  InItem::of(m), InItem::of(w),    InItem::of(node),
                           InItem::of(i),    InItem::of(e), InItem::of(a)};
    if (!fields::read_internal(record, fields::FormatText(kNamedLayoutFormat), items).ok()) {
      return false;
    }
  }
  const bool values = near(h, f.h.value) && near(m, f.m.value) && near(w, f.w.value) &&
                      near(node, f.node.value) && near(i, f.i.value) && near(e, f.e.value) &&
                      near(a, f.a.value) && (!packed || (near(n, f.n.value) && near(g, f.g.value)));
  return values && year + kFirstEpochYear == epoch.year && month == epoch.month && day == epoch.day;
}

struct Layout {
  bool packed;
  RealField h, m, w, node, i, e, a;
};
constexpr Layout kPacked{true,        kPackedH, kPackedM, kPackedW,
                         kPackedNode, kPackedI, kPackedE, kPackedA};
constexpr Layout kNamed{false, kNamedH, kNamedM, kNamedW, kNamedNode, kNamedI, kNamedE, kNamedA};

// Fits a value into r, or records the first error.
struct Fitter {
  std::optional<FieldError> error;
  Fitted take(std::variant<Fitted, FieldError> v) {
    if (auto* e = std::get_if<FieldError>(&v)) {
      if (!error) error = *e;
      return {};
    }
    return std::get<Fitted>(v);
  }
};

std::optional<FieldError> check_limits(const ElsOrbit& o, const Layout& l) {
  if (o.eccentricity >= kMaxEccentricity) {
    return FieldError{l.e.name, number_text(o.eccentricity) + ": mpeph accepts e < 3 only"};
  }
  if (o.eccentricity < 1.0 && o.semimajor_axis >= kMaxAxisOrDistance) {
    return FieldError{l.a.name, "a = " + number_text(o.semimajor_axis) +
                                    " AU: mpeph accepts a < 100 AU for an ellipse"};
  }
  if (o.eccentricity >= 1.0 && o.perihelion_distance >= kMaxAxisOrDistance) {
    return FieldError{
        l.a.name, "q = " + number_text(o.perihelion_distance) + " AU: mpeph accepts q < 100 AU"};
  }
  return std::nullopt;
}

// The value of the semimajor-axis field: q for an open orbit; a for an
// ellipse, in the named layout chosen with the eccentricity as written
// (four decimals) so that mpeph's q = (1 - e) a stays the source's q.
double axis_field_value(const ElsOrbit& o, const Layout& l, double written_e) {
  if (o.eccentricity >= 1.0) return o.perihelion_distance;
  if (l.packed || written_e >= 1.0) return o.semimajor_axis;
  return (1.0 - o.eccentricity) * o.semimajor_axis / (1.0 - written_e);
}

// Edits every field of the orbit for the layout; the mean anomaly last, from
// the mean motion that mpeph will take from the line.
std::variant<LineFields, FieldError> fit_fields(const ElsOrbit& o, const Layout& l) {
  if (auto e = check_limits(o, l)) return *e;
  const bool open_orbit = o.eccentricity >= 1.0;
  Fitter fitter;
  LineFields f;
  f.h = fitter.take(fit(l.h, o.abs_magnitude));
  f.w = fitter.take(fit_angle(l.w, o.angles.arg_perihelion));
  f.node = fitter.take(fit_angle(l.node, o.angles.node));
  f.i = fitter.take(fit(l.i, o.angles.inclination));
  f.e = fitter.take(fit(l.e, o.eccentricity));
  f.a = fitter.take(fit(l.a, axis_field_value(o, l, f.e.value)));
  f.g = fitter.take(fit(kPackedG, o.slope));
  f.n = fitter.take(fit(kPackedN, open_orbit ? 0.0 : o.mean_motion));
  if (fitter.error) return *fitter.error;
  if ((f.e.value >= 1.0) != open_orbit) {
    return FieldError{l.e.name,
                      number_text(o.eccentricity) +
                          " rounds across 1 in this field: mpeph would take another conic"};
  }
  if (!(f.a.value > 0.0) || f.a.value >= kMaxAxisOrDistance) {
    return FieldError{l.a.name, number_text(open_orbit ? o.perihelion_distance : o.semimajor_axis) +
                                    " rounds outside 0 to 100 AU"};
  }
  if (open_orbit) {
    f.m = fitter.take(fit(l.m, o.days_from_perihelion));
  } else {
    const double n = l.packed ? f.n.value : elements::mean_motion_of_axis(f.a.value);
    // Mean anomaly in [-180, 180]: mpeph's T = epoch - M / n is then the
    // passage nearest to the epoch.
    f.m = fitter.take(fit(l.m, n * o.days_from_perihelion));
  }
  if (fitter.error) return *fitter.error;
  return f;
}

std::string edit_line(const ElsOrbit& o, const Layout& l, const LineFields& f) {
  using fields::OutItem;
  const std::string epoch = epoch_text(o.epoch);
  std::string line(l.packed ? kRecordLength : 66, ' ');
  fields::FieldStatus status;
  if (l.packed) {
    const std::string format = "(A5," + f_descriptor(l.h, f.h) + "," + f_descriptor(l.m, f.m) +
                               "," + f_descriptor(l.w, f.w) + "," + f_descriptor(l.node, f.node) +
                               "," + f_descriptor(l.i, f.i) + "," + f_descriptor(l.e, f.e) + "," +
                               f_descriptor(kPackedN, f.n) + "," + f_descriptor(l.a, f.a) + ",2X," +
                               f_descriptor(kPackedG, f.g) + ",2X,A6)";
    const std::array items{
        OutItem::of(*o.packed_field), OutItem::of(f.h.value),    OutItem::of(f.m.value),
        OutItem::of(f.w.value),       OutItem::of(f.node.value), OutItem::of(f.i.value),
        OutItem::of(f.e.value),       OutItem::of(f.n.value),    OutItem::of(f.a.value),
        OutItem::of(f.g.value),       OutItem::of(epoch)};
    status = fields::write_internal(line, fields::FormatText(format), items);
  } else {
    const std::string format = "(A9,1X," + f_descriptor(l.h, f.h) + ",1X,A6," +
                               f_descriptor(l.m, f.m) + "," + f_descriptor(l.w, f.w) + "," +
                               f_descriptor(l.node, f.node) + "," + f_descriptor(l.i, f.i) + "," +
                               f_descriptor(l.e, f.e) + "," + f_descriptor(l.a, f.a) + ")";
    const std::array items{
        OutItem::of(o.name),    OutItem::of(f.h.value), OutItem::of(epoch),
        OutItem::of(f.m.value), OutItem::of(f.w.value), OutItem::of(f.node.value),
        OutItem::of(f.i.value), OutItem::of(f.e.value), OutItem::of(f.a.value)};
    status = fields::write_internal(line, fields::FormatText(format), items);
  }
  return status.ok() ? line : std::string();
}

std::vector<std::string> layout_warnings(const ElsOrbit& o, const Layout& l, const LineFields& f) {
  std::vector<std::string> w;
  if (!l.packed) {
    w.push_back("named layout: angles kept to 0.01 degree, e and " +
                std::string(o.eccentricity >= 1.0 ? "q" : "a") + " to 0.0001");
    if (o.slope != kNamedLayoutSlope) {
      w.push_back("named layout holds no G: mpeph takes 0.25 instead of " + number_text(o.slope));
    }
  }
  const double days_step = std::pow(10.0, -f.m.decimals);
  if (o.eccentricity >= 1.0 && days_step > o.source_time_step) {
    w.push_back(std::string(l.m.name) + ": time from perihelion kept to " + number_text(days_step) +
                " day only");
  }
  return w;
}

}  // namespace

std::variant<ElsLine, FieldError> write_els_line(const ElsOrbit& orbit) {
  const Layout& layout = orbit.packed_field ? kPacked : kNamed;
  auto fitted = fit_fields(orbit, layout);
  if (auto* e = std::get_if<FieldError>(&fitted)) return *e;
  const LineFields& f = std::get<LineFields>(fitted);
  ElsLine line{edit_line(orbit, layout, f), layout_warnings(orbit, layout, f)};
  if (line.text.empty() || !reads_back(line.text, layout.packed, f, orbit.epoch)) {
    return FieldError{"ELS.IN line", "does not read back as written: \"" + line.text + "\""};
  }
  return line;
}

}  // namespace mpeph::els
