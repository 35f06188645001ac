// The element line of ELS.IN: its two layouts, their decoding into the
// element set and the range tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mpeph::elements {

// The element set of the run's object.
struct OrbitElements {
  std::string name = std::string(9, ' ');  // nine characters
  double abs_magnitude = 0.0;              // H, magnitudes
  double slope = 0.0;                      // G
  double arg_perihelion = 0.0;             // omega, degrees, ecliptic and equinox 1950.0
  double node = 0.0;                       // Omega, degrees
  double inclination = 0.0;                // i, degrees
  double eccentricity = 0.0;               // e
  double perihelion_distance = 0.0;        // q, AU
  std::int32_t perihelion_year = 0;        // perihelion passage T as a calendar date
  std::int32_t perihelion_month = 0;
  double perihelion_day = 0.0;
};

enum class RecordOutcome { accepted, rejected };

struct ElementResult {
  RecordOutcome outcome = RecordOutcome::rejected;
  OrbitElements elements{};
};

// Decodes the 94-character element record (the first line of ELS.IN as read
// with "(A94)") into the element set and tests its ranges.
//   record: exactly 94 characters
// Returns accepted with the elements, or rejected when a range test fails
// ("Input wrong").  A field that does not read as a number, and an arithmetic
// failure (a mean motion of 0, a named-layout semimajor axis of 0 or less),
// throw fields::RunEnd with the report.
ElementResult read_element_record(std::string_view record);

}  // namespace mpeph::elements
