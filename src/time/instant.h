// Instants of the two time scales of a table, each a type of its own, so
// that a computation that needs one cannot be handed the other: Universal
// Time (taken as UT1), which the Earth's rotation follows, and Terrestrial
// Time (TT, the ephemeris time ET of the classic table), which the motions
// of the Sun and the object follow.  Each holds a Julian Date in its scale;
// TT = UT + Delta T (delta_t.h: tt_of).
#pragma once

namespace mpeph::time {

struct UtInstant {
  double jd = 0.0;  // Julian Date, UT
};

struct TtInstant {
  double jd = 0.0;  // Julian Date, TT (ET)
};

}  // namespace mpeph::time
