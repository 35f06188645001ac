// The words that tell a user which field of an element line went wrong and
// what the line looks like: for the line on standard error when the element
// line ends the run (a field that is not a number, a value out of range, a
// failed computation of the elements).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mpeph::elements {

enum class Layout { packed, named };

// The fields of the element line, in either layout.
enum class ElementField {
  identification,  // packed: the packed designation
  name,            // named: the object's name
  abs_magnitude,
  mean_anomaly,
  arg_perihelion,
  node,
  inclination,
  eccentricity,
  mean_motion,  // packed only
  semimajor_axis,
  slope,  // packed only
  epoch_year,
  epoch_month,
  epoch_day,
};

// The field that the item-th item of a layout's read fills.
ElementField field_of_item(Layout layout, std::size_t item);

// A field named with its columns and the text that stands there:
// "columns 60-70 (n, the mean daily motion, packed layout): \"0.000000000\"".
std::string field_words(std::string_view record, Layout layout, ElementField field);

// Whether the line looks like a line of an MPC catalogue (MPCORB.DAT or
// CometEls.txt) rather than an element line.
bool looks_like_catalogue_line(std::string_view record);

// What the line looks like when it is not an element line at all, or a
// hint for one that went wrong: an MPC catalogue line (to be converted with
// mpeph-els), a named-layout line with a column shifted, a blank line.
// Empty when the line looks like what it should.
std::string record_hint(std::string_view record, Layout layout);

}  // namespace mpeph::elements
