// The request to end the run that a signal makes (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT).  The handler only records the signal; the run notices it inside
// every loop that can run long (the light-time passes, Kepler's equation, the
// rows, the reads of ELS.IN) and after every blocking call that the signal
// cut short, and ends by throwing the interrupted RunEnd.
#pragma once

#include <csignal>

#include "ends/run_end.h"

namespace mpeph::ends {

class Interrupt {
 public:
  virtual ~Interrupt() = default;
  // The number of the signal that asks the run to end; 0 while none has.
  virtual int pending() = 0;
};

// The flag that a signal handler sets to the signal's number.
class SignalFlag final : public Interrupt {
 public:
  explicit SignalFlag(const volatile std::sig_atomic_t& flag) : flag_(flag) {}
  int pending() override { return flag_; }

 private:
  const volatile std::sig_atomic_t& flag_;
};

// The end of a run cut short by a signal; its code is the signal's number.
inline RunEnd interrupted_end(int signal_number) {
  RunEnd end;
  end.kind = EndKind::interrupted;
  end.code = signal_number;
  return end;
}

// The signal pending, 0 when none is (or there is no interrupt to ask).
inline int pending_signal(Interrupt* interrupt) {
  return interrupt == nullptr ? 0 : interrupt->pending();
}

// Throws the interrupted end when a signal asks the run to end.
inline void poll(Interrupt* interrupt) {
  if (const int signal_number = pending_signal(interrupt); signal_number != 0) {
    throw interrupted_end(signal_number);
  }
}

}  // namespace mpeph::ends
