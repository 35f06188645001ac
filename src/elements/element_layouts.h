// The two layouts of an ELS.IN element line, shared by mpeph's reader and by
// the converter that writes such lines: the record width, the format texts,
// the range tests of the values read and the slope taken by the named layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/format.h"

namespace mpeph::elements {

// The first 94 columns of the line make the record; column 73 tells the
// layout (a point there: packed).
inline constexpr std::size_t kRecordLength = 94;
inline constexpr char kPackedLayoutMark = '.';
// mpeph-els marks a line whose epoch it moved to 1900-1999 by two-body motion
// with this character in column 81, which neither layout reads (the packed
// layout leaves columns 81-82 unread, the named one ends at column 66): the
// classic reading of the line is unchanged, and the mark tells that the
// epoch is not one at which the elements osculate.
inline constexpr std::size_t kMovedEpochColumn = 81;
inline constexpr char kMovedEpochMark = '*';
inline constexpr std::size_t kPackedFieldLength = 5;
inline constexpr std::size_t kNameLength = 9;

// The format texts as stored: a leading blank, a carriage return after ")";
// checked when the program compiles.
inline constexpr fields::FormatLiteral kLayoutTestFormat{" (72X,A1)\r"};
// Packed field, H, M, w, node, i, e, n, a, G, epoch year, month, day.
inline constexpr fields::FormatLiteral kPackedFormat{
    " (A5,F5.2,3F10.6,F9.6,F10.8,F11.9,F10.7,2X,F4.1,2X,2I2,     F2.0)\r"};
// Name, H, epoch year, month, day, M, w, node, i, e, a.
inline constexpr fields::FormatLiteral kNamedFormat{
    " (A9,1X,F5.2,1X,2I2,F2.0,2F8.2,F7.2,F6.2,F8.4,F7.4)\r"};

// G of the named layout, which carries none.
inline constexpr double kDefaultSlope = 0.25;
// The two-digit epoch year counts from this year.
inline constexpr std::int32_t kEpochYearBase = 1900;

// Range tests: lower bounds inclusive, upper bounds exclusive (the month: 1 to
// 12; the epoch day: time::kFirstDay to time::kDayLimit).
inline constexpr double kAngleLimit = 360.0;
inline constexpr double kEccentricityLimit = 3.0;
// Why an orbit of a greater eccentricity is refused, after the text seen.
inline constexpr const char* kEccentricityRefusal = "mpeph accepts e < 3 only";
inline constexpr double kDistanceLimit = 100.0;  // a, or q in the perihelion forms, AU
// From this eccentricity on, the axis field holds q and the mean-anomaly field
// the days from perihelion passage to the epoch.
inline constexpr double kOpenOrbitEccentricity = 1.0;

}  // namespace mpeph::elements
