// The end a step of the program throws: the tests' one way of catching it.
#pragma once

#include <optional>
#include <utility>

#include "ends/run_end.h"

namespace mpeph::testing {

// Runs step and returns the RunEnd it threw, or nothing when it returned.
template <class Step>
std::optional<ends::RunEnd> run_end_of(Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const ends::RunEnd& end) {
    return end;
  }
  return std::nullopt;
}

}  // namespace mpeph::testing
