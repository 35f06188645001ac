// Ctrl-C while the module computes without the interpreter's lock.  Python
// handles a signal only in its main thread, between bytecodes: a long table
// computed with the lock released would notice Ctrl-C only at its end.  So
// a long computation runs on a thread of its own while the calling thread
// looks, a few times a second, whether a signal has come (taking the lock
// briefly for PyErr_CheckSignals, which runs Python's handler: for SIGINT it
// raises KeyboardInterrupt).  When the handler raises, the computation is
// asked to stop through the ends::Interrupt that its rows poll, it stops at
// its next row, its threads are joined, and the handler's exception is
// raised from the call.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "ends/interrupt.h"

namespace mpeph::python {

// How often the calling thread looks for a signal.
inline constexpr std::chrono::milliseconds kSignalLookPeriod{20};

// The request to stop that the watch makes when Python's handler raises.
class SignalWatch final : public ends::Interrupt {
 public:
  int pending() override { return signal_.load(std::memory_order_relaxed); }
  void ask() { signal_.store(SIGINT, std::memory_order_relaxed); }

 private:
  std::atomic<int> signal_{0};
};

// Runs compute() without the interpreter's lock: on the calling thread when
// `long_work` is false (a short computation ends before a signal would be
// missed), otherwise on a thread of its own, watched as above.  Raises what
// Python's signal handler raised (KeyboardInterrupt) once compute() has
// stopped, or what compute() threw.  Called with the lock held.
template <typename Compute>
void run_watched(bool long_work, SignalWatch& watch, Compute&& compute) {
  namespace py = pybind11;
  if (!long_work) {
    py::gil_scoped_release free;
    compute();
    return;
  }
  std::optional<py::error_already_set> raised;
  std::exception_ptr failure;
  {
    py::gil_scoped_release free;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
      try {
        compute();
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard<std::mutex> hold(lock);
      done = true;
      ended.notify_one();
    });
    std::unique_lock<std::mutex> hold(lock);
    while (!ended.wait_for(hold, kSignalLookPeriod, [&] { return done; })) {
      if (raised) continue;
      hold.unlock();
      {
        py::gil_scoped_acquire python;
        if (PyErr_CheckSignals() != 0) {
          raised.emplace();  // takes the handler's exception from Python
          watch.ask();
        }
      }
      hold.lock();
    }
    hold.unlock();
    worker.join();
  }
  if (raised) throw *raised;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace mpeph::python
