// Helpers of the field engine tests.
#pragma once

#include <string>
#include <string_view>

namespace mpeph::fields::testing {

// The text with each "␣" (the visible blank of the tables) made a blank.
inline std::string blanks(std::string_view shown) {
  constexpr std::string_view kVisibleBlank = "␣";
  std::string out;
  for (std::size_t i = 0; i < shown.size();) {
    if (shown.substr(i, kVisibleBlank.size()) == kVisibleBlank) {
      out += ' ';
      i += kVisibleBlank.size();
    } else {
      out += shown[i++];
    }
  }
  return out;
}

}  // namespace mpeph::fields::testing
