// Designations of minor planets and comets: the MPC packed forms read, the
// five-character packed field and the nine-character name of an ELS.IN line
// written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mpeph::catalogue {

struct Designation {
  enum class Kind {
    numbered,           // (1566): number
    provisional,        // 1989 AB1: year, half_month, second_letter, cycle
    survey,             // 2040 P-L: number, survey
    comet_numbered,     // 109P: number, orbit_type, fragment
    comet_provisional,  // C/1989 X1: orbit_type, year, half_month, number, fragment
                        // (or second_letter and cycle for a comet named in minor-planet style)
  };
  Kind kind = Kind::numbered;
  std::int32_t number = 0;
  std::int32_t year = 0;
  char half_month = ' ';
  char second_letter = ' ';  // ' ' for the comet style
  std::int32_t cycle = 0;
  // A comet's fragment in upper case: "B", or two letters ("BU") for a
  // numbered comet's; empty for none.
  std::string fragment;
  char orbit_type = ' ';  // comets: C, P, D, X, I, A
  std::string survey;     // "P-L", "T-1", "T-2", "T-3"
};

// Unpacks the seven-character designation of a minor-planet line (columns
// 1-7: "01566  ", "A0345  ", "~0000  ", "J89A01B", "_QC0000", "PLS2040").  Returns nullopt for text
// that is none of the packed forms.
std::optional<Designation> unpack_minor_planet_designation(std::string_view packed);

// Unpacks the designation of a comet line from columns 1-12 (number, orbit
// type, packed provisional designation).  A numbered comet's fragment is one
// lower-case letter in column 12 ("0073P      b", 73P-B) or two in columns
// 11-12 ("0073P     bu", 73P-BU); a provisional designation's is the one
// letter of its last column ("    PJ93F02b").  Returns nullopt for text that
// is none of the packed forms (other characters in a numbered comet's columns
// 6-12 among them).
std::optional<Designation> unpack_comet_designation(std::string_view columns_1_to_12);

// The five characters written in the packed field of ELS.IN, which mpeph
// decodes into the nine-character label of its table heading.
//   faithful: the heading shows the designation as it is usually written
//   (numbers up to 99999, provisional designations of 1925-1999 with cycles
//   up to 61, the P-L, T-2 and T-3 surveys, numbered comets such as 109P).
// The rest get a label that mpeph shows unchanged:
//   numbers 100000-619999   the MPC's packed number ("A0345" for 100345);
//   numbers from 620000 on  "#" and the last four digits ("#0036" for 620036);
//   other provisional designations
//                           century letter, year, half-month and second
//                           letter, without the cycle ("K24AB" for 2024 AB12,
//                           a second letter P, S or T in lower case, which
//                           mpeph would take for a survey code);
//   the T-1 survey          the number and "t" ("3138t" for 3138 T-1);
//   comets of 1925-1999 with an order number up to 9
//                           shown as mpeph decodes them: "1989 X1", without
//                           the orbit type;
//   other comets            orbit type, year, half-month and order number
//                           ("C23A3" for C/2023 A3, "+" for an order above 9,
//                           a minor-planet style second letter as above), a
//                           numbered comet's fragment as a lower-case letter
//                           (" 73Pb" for 73P-B), a fragment of two letters
//                           after the number in place of the orbit type
//                           (" 73bu" for 73P-BU).
struct HeadingLabel {
  std::string field;
  bool faithful = false;
};
HeadingLabel heading_label(const Designation& d);

// The designation as it is usually written: "1566", "1989 AB1", "2040 P-L",
// "109P", "73P-BU", "C/1989 X1", "P/1993 F2-B".
std::string readable_designation(const Designation& d);

// The nine-character name of the named layout: the readable designation,
// without its blanks if it is too long, cut to nine characters if it is still
// too long (then shortened is set), padded with blanks.
struct ElsName {
  std::string name;
  bool shortened = false;
};
ElsName els_name(const Designation& d);

}  // namespace mpeph::catalogue
