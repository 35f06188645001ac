// Designations of minor planets and comets: the MPC packed forms read, the
// five-character packed field and the nine-character name of an ELS.IN line
// written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mpeph::els {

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
  char fragment = ' ';    // comet fragment letter (upper case), ' ' for none
  char orbit_type = ' ';  // comets: C, P, D, X, I, A
  std::string survey;     // "P-L", "T-1", "T-2", "T-3"
};

// Unpacks the seven-character designation of a minor-planet line (columns
// 1-7: "01566  ", "J89A01B", "PLS2040").  Returns nullopt for text that is
// none of the packed forms.
std::optional<Designation> unpack_minor_planet_designation(std::string_view packed);

// Unpacks the designation of a comet line from columns 1-12 (number, orbit
// type, packed provisional designation).  Returns nullopt for text that is
// none of the packed forms.
std::optional<Designation> unpack_comet_designation(std::string_view columns_1_to_12);

// The five-character packed field of ELS.IN that mpeph decodes into this
// designation's name, or nullopt when the field cannot hold it (numbers above
// 99999, provisional designations outside 1925-1999 or with a cycle above
// 61, the T-1 survey, numbered comets, comets with a fragment or an order
// number above 9).  A comet's field decodes without the "C/" of its type.
std::optional<std::string> els_packed_field(const Designation& d);

// The designation as it is usually written: "1566", "1989 AB1", "2040 P-L",
// "109P", "C/1989 X1", "P/1993 F2-B".
std::string readable_designation(const Designation& d);

// The nine-character name of the named layout: the readable designation,
// without its blanks if it is too long, cut to nine characters if it is still
// too long (then shortened is set), padded with blanks.
struct ElsName {
  std::string name;
  bool shortened = false;
};
ElsName els_name(const Designation& d);

}  // namespace mpeph::els
