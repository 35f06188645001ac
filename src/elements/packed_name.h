// Decoding of the five-character packed identification of an element line
// into the nine-character object name of the table heading.
//
// The packed forms: a permanent number; a provisional designation (two
// digits of the year, two letters, a cycle count in column 5); a designation
// of the Palomar-Leiden survey or of the Trojan surveys (a survey code in
// column 5: P for P-L, S for T-2, T for T-3).
#pragma once

#include <string>
#include <string_view>

namespace mpeph::elements {

// Name of the object identified by a packed field.
//   packed: the five characters of columns 1 to 5 of a packed-layout line
//           (a shorter text is completed with blanks; characters past the
//           fifth are not looked at)
// Returns the nine-character name, by the first kind that applies, with all
// characters compared by their byte codes:
//   survey designation   c5 = P, S or T and c3 c4 <= "99": 4123 P-L, 2456 T-2, 3789 T-3
//                        (a thousands letter of column 1 becomes its digit);
//   permanent number     c3 <= "9": the field and four blanks;
//   provisional, early   c1 c2 < "25": "A9" c1 c2, a blank, c3 c4, two blanks;
//   provisional          "19" c1 c2, a blank, c3 c4 and the cycle of c5
//                        (blank, 1-9, A-Z = 10-35, a-z = 36-61; any other
//                        character gives two characters of code 0).
// No failure outcome: every combination of characters yields a name.
std::string decode_packed_field(std::string_view packed);

}  // namespace mpeph::elements
