#include "elements/element_diagnosis.h"

#include <array>
#include <cctype>

#include "elements/element_layouts.h"
#include "ends/explain.h"
#include "fields/format.h"

namespace mpeph::elements {
namespace {

using Field = ElementField;

// The items of each layout's read, in the order of its format text.
constexpr std::array kPackedItems = {
    Field::identification, Field::abs_magnitude, Field::mean_anomaly, Field::arg_perihelion,
    Field::node,           Field::inclination,   Field::eccentricity, Field::mean_motion,
    Field::semimajor_axis, Field::slope,         Field::epoch_year,   Field::epoch_month,
    Field::epoch_day};
constexpr std::array kNamedItems = {
    Field::name,        Field::abs_magnitude, Field::epoch_year,     Field::epoch_month,
    Field::epoch_day,   Field::mean_anomaly,  Field::arg_perihelion, Field::node,
    Field::inclination, Field::eccentricity,  Field::semimajor_axis};

const char* field_name(Field field) {
  switch (field) {
    case Field::identification:
      return "the packed designation";
    case Field::name:
      return "the name";
    case Field::abs_magnitude:
      return "H, the absolute magnitude";
    case Field::mean_anomaly:
      return "M, the mean anomaly (the days from perihelion when e >= 1)";
    case Field::arg_perihelion:
      return "the argument of perihelion";
    case Field::node:
      return "the longitude of the ascending node";
    case Field::inclination:
      return "the inclination";
    case Field::eccentricity:
      return "e, the eccentricity";
    case Field::mean_motion:
      return "n, the mean daily motion";
    case Field::semimajor_axis:
      return "a, the semimajor axis (q, the perihelion distance, when e >= 1)";
    case Field::slope:
      return "G, the slope parameter";
    case Field::epoch_year:
      return "the epoch year minus 1900";
    case Field::epoch_month:
      return "the epoch month";
    case Field::epoch_day:
      return "the epoch day";
  }
  return "";
}

const fields::FormatText& format_of_layout(Layout layout) {
  return layout == Layout::packed ? fields::format_of<kPackedFormat>()
                                  : fields::format_of<kNamedFormat>();
}

template <std::size_t N>
std::size_t item_of(const std::array<Field, N>& items, Field field) {
  for (std::size_t i = 0; i < N; ++i) {
    if (items[i] == field) return i;
  }
  return N;
}

// The columns of a field of a layout, counted from 1; width 0 when the
// layout has no such field.
fields::ItemColumns columns_of(Layout layout, Field field) {
  const std::size_t item =
      layout == Layout::packed ? item_of(kPackedItems, field) : item_of(kNamedItems, field);
  return fields::item_columns(format_of_layout(layout), item);
}

std::string_view columns_text(std::string_view record, const fields::ItemColumns& at) {
  if (at.first == 0 || at.first > record.size()) return {};
  return record.substr(at.first - 1, at.width);
}

// --- What the line looks like ---------------------------------------------

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The character of a column (counted from 1), a blank past the record's end.
char column(std::string_view record, std::size_t at) {
  return at <= record.size() ? record[at - 1] : ' ';
}

bool digits_at(std::string_view record, std::size_t first, std::size_t count) {
  for (std::size_t c = first; c < first + count; ++c) {
    if (!is_digit(column(record, c))) return false;
  }
  return true;
}

bool one_of(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// A minor planet of MPCORB.DAT: the packed epoch in columns 21-25 (K25BL)
// and the points of M, the argument of perihelion and the node.
bool looks_like_mpcorb(std::string_view record) {
  return one_of(column(record, 21), "IJK") && digits_at(record, 22, 2) &&
         one_of(column(record, 24), "123456789ABC") &&
         one_of(column(record, 25), "123456789ABCDEFGHIJKLMNOPQRSTUV") &&
         column(record, 30) == '.' && column(record, 41) == '.' && column(record, 52) == '.';
}

// A comet of CometEls.txt: the orbit type in column 5, the perihelion date
// in columns 15-29 (1992 12 19.8047) and the point of q.
bool looks_like_comet_els(std::string_view record) {
  return one_of(column(record, 5), "CPDXAI") && digits_at(record, 15, 4) &&
         digits_at(record, 20, 2) && column(record, 25) == '.' && column(record, 33) == '.';
}

// The first field of the named layout whose decimal point does not stand
// where the field's decimals put it (F8.2: in its sixth column), when its
// digits also run into the next field or leave its last column blank: a
// line typed with a column too many or too few.
std::string shifted_named_field(std::string_view record) {
  const fields::FormatText& format = fields::format_of<kNamedFormat>();
  std::size_t item = 0;
  for (const fields::Descriptor& d : format.descriptors()) {
    if (d.kind == fields::Descriptor::Kind::skip) continue;
    for (int r = 0; r < d.repeat; ++r, ++item) {
      if (d.kind != fields::Descriptor::Kind::real || d.decimals == 0) continue;
      const fields::ItemColumns at = fields::item_columns(format, item);
      const std::string_view text = columns_text(record, at);
      const std::size_t point = text.find('.');
      const auto expected = static_cast<std::size_t>(d.width - d.decimals - 1);
      if (point == std::string_view::npos || point == expected) continue;
      const bool runs_on = is_digit(column(record, at.first + at.width - 1)) &&
                           is_digit(column(record, at.first + at.width));
      const bool ends_blank = column(record, at.first + at.width - 1) == ' ';
      if (!runs_on && !ends_blank) continue;
      return "the line looks like a named-layout line with its columns shifted: the point of " +
             std::string(field_name(kNamedItems[item])) + " stands in column " +
             fields::integer_words(static_cast<std::int32_t>(at.first + point)) +
             ", where the layout has it in column " +
             fields::integer_words(static_cast<std::int32_t>(at.first + expected)) + " (columns " +
             fields::integer_words(static_cast<std::int32_t>(at.first)) + "-" +
             fields::integer_words(static_cast<std::int32_t>(at.first + at.width - 1)) + ")";
    }
  }
  return {};
}

}  // namespace

ElementField field_of_item(Layout layout, std::size_t item) {
  if (layout == Layout::packed)
    return item < kPackedItems.size() ? kPackedItems[item] : Field::name;
  return item < kNamedItems.size() ? kNamedItems[item] : Field::name;
}

std::string field_words(std::string_view record, Layout layout, ElementField field) {
  const fields::ItemColumns at = columns_of(layout, field);
  const std::string first = fields::integer_words(static_cast<std::int32_t>(at.first));
  const std::string last =
      fields::integer_words(static_cast<std::int32_t>(at.first + at.width - 1));
  return "columns " + first + "-" + last + " (" + field_name(field) +
         (layout == Layout::packed ? ", packed layout) " : ", named layout) ") +
         ends::quoted(columns_text(record, at));
}

bool looks_like_catalogue_line(std::string_view record) {
  return looks_like_mpcorb(record) || looks_like_comet_els(record);
}

std::string record_hint(std::string_view record, Layout layout) {
  if (record.find_first_not_of(' ') == std::string_view::npos) {
    return "the line is blank: the element line must be the first line of the file";
  }
  if (looks_like_catalogue_line(record)) {
    return "the line looks like a line of an MPC catalogue (MPCORB.DAT or CometEls.txt): "
           "convert it with mpeph-els";
  }
  if (layout == Layout::named) return shifted_named_field(record);
  return {};
}

}  // namespace mpeph::elements
