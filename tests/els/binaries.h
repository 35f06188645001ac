// Path of the mpeph-els executable the end-to-end tests run: MPEPH_ELS_BIN
// when set, else the one built with the tests.  (mpeph itself comes from
// mpeph::testing::mpeph_binary().)
#pragma once

#include <cstdlib>

namespace mpeph::els::testing {

inline const char* mpeph_els_bin_path() {
  const char* bin = std::getenv("MPEPH_ELS_BIN");
  return bin != nullptr ? bin : MPEPH_ELS_BIN_PATH;
}

}  // namespace mpeph::els::testing
