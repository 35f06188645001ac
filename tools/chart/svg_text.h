// Small pieces of SVG text: numbers to two decimals, escaped text, date labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/projection.h"
#include "chart/table.h"

namespace mpeph::chart {

// Attributes of a white outline under a text, which keeps it legible over
// stars and lines.
inline constexpr std::string_view kTextHalo =
    "stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"";

// A coordinate or length to two decimals ("12.35", "-0.50").
std::string number(double x);
// Text for XML character data or an attribute: the five characters that XML
// reserves escaped; each byte that is not part of well-formed UTF-8, and
// each control character (C0, DEL, C1), shown as U+FFFD, so the document is
// well-formed whatever the text's origin.
std::string escaped(std::string_view text);
// Text of outside origin (the table's name line) with every byte that is not
// printable ASCII shown as "?", so that the document stays valid UTF-8.
std::string printable(std::string_view text);
// The time of a fraction of a day: "13h", or "2h24m" where it is not near
// a whole hour.
std::string time_of_day(double fraction);
// A row's date as "1989 Oct 1" (with_year) or "Oct 1"; a day with a
// fraction gets its time ("Apr 13 13h").
std::string date_label(const TableRow& row, bool with_year);
std::string date_label(int year, int month, double day, bool with_year);

// Appends a <text> element: the baseline point, "start", "middle" or "end",
// the font size, the text (escaped here) and further attributes.
void append_text(std::string& svg, const Pixel& at, std::string_view anchor, double font,
                 std::string_view content, std::string_view attributes = {});
// Appends a <line> element with further attributes.
void append_line(std::string& svg, const Pixel& from, const Pixel& to, std::string_view attributes);
// "x,y x,y ..." for a points attribute.
std::string points_attribute(const std::vector<Pixel>& points);
// Appends a <polyline> element with further attributes.
void append_polyline(std::string& svg, const std::vector<Pixel>& points,
                     std::string_view attributes);

}  // namespace mpeph::chart
