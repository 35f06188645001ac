// The object's motion under the force model, integrated from the osculating
// epoch of its elements, and its place at any instant of the span covered.
//
// Computes: the heliocentric state by the Bulirsch-Stoer method of
// Boost.Odeint (Gragg's modified midpoint rule, Richardson extrapolation,
// step and order control; Hairer, Norsett & Wanner, Solving Ordinary
// Differential Equations I, 2nd ed. 1993, II.9), to a relative tolerance of
// 1e-13 per step.  The integration goes forward from the epoch and, for
// instants before it, backward, each direction extended when an instant
// beyond its last step is asked for: one integration runs through the whole
// table however the rows and their light-time instants come, and nothing is
// integrated twice.  Between steps the place comes from the quintic Hermite
// polynomial of the positions, velocities and accelerations at both ends of
// the step (the dense output); the steps are kept short enough for it (a
// twentieth of the time the object takes to turn a radian about the Sun, or
// to pass a planet whose pull reaches a thousandth of the Sun's), which
// keeps its error below 1e-12 of the distance.
// Units: AU, days (TT), the axes of the state (J2000.0 equatorial with the
// planets of planets/).
//
// Failures: an integration whose step falls below 1e-9 day (a fall into the
// Sun or a planet), or whose state is no longer a number, throws the orbit
// failure; a signal that asks the run to end (polled at every step) throws
// the interrupted end.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "ends/interrupt.h"
#include "perturbed/conic.h"
#include "perturbed/force.h"
#include "planets/planet_cache.h"

namespace mpeph::perturbed {

class Trajectory {
 public:
  // The motion from `at_epoch`, the state at `epoch`.  The model and the
  // planets' cache must outlive the trajectory; the cache may be shared by
  // the trajectories of a batch (one thread at a time).
  Trajectory(const ForceModel& model, planets::PlanetCache& planets, double epoch,
             const State& at_epoch, ends::Interrupt* interrupt = nullptr);
  ~Trajectory();
  Trajectory(Trajectory&&) noexcept;
  Trajectory(const Trajectory&) = delete;
  Trajectory& operator=(const Trajectory&) = delete;

  State state(double jd);
  Vector3 position(double jd);

  double epoch() const { return forward_.front().t; }
  // The integration's steps so far, and its evaluations of the forces.
  std::size_t steps() const { return forward_.size() + backward_.size() - 2; }
  std::size_t evaluations() const { return evaluations_; }

 private:
  struct Node {
    double t = 0.0;
    State s;
    Vector3 a;
    Conic conic;  // the osculating conic of s about the Sun
  };

  struct Stepper;

  Vector3 force(double t, const Vector3& r, const Vector3& v);
  void extend(std::vector<Node>& nodes, Stepper& stepper, double to);
  double step_cap(const Node& node);
  State interpolate(const std::vector<Node>& nodes, double jd) const;

  const ForceModel& model_;
  planets::PlanetCache& planets_;
  ends::Interrupt* interrupt_;
  std::vector<Node> forward_;   // times increasing from the epoch
  std::vector<Node> backward_;  // times decreasing from the epoch
  std::unique_ptr<Stepper> forward_stepper_;
  std::unique_ptr<Stepper> backward_stepper_;
  std::size_t evaluations_ = 0;
};

}  // namespace mpeph::perturbed
