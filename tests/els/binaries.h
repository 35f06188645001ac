// Paths of the executables the end-to-end tests run: the environment
// variable when set, else the one built with the tests.
#pragma once

#include <cstdlib>

namespace mpeph::els::testing {

inline const char* mpeph_bin_path() {
  const char* bin = std::getenv("MPEPH_BIN");
  return bin != nullptr ? bin : MPEPH_BIN_PATH;
}

inline const char* mpeph_els_bin_path() {
  const char* bin = std::getenv("MPEPH_ELS_BIN");
  return bin != nullptr ? bin : MPEPH_ELS_BIN_PATH;
}

}  // namespace mpeph::els::testing
