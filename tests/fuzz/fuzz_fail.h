// How a fuzz target reports a fault: the words on standard error, then an
// abort, which libFuzzer and the corpus replay both take as a failure.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace mpeph::fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace mpeph::fuzz
