// The constants of the MPC's packed designations, which designation.cpp
// unpacks and designation_text.cpp packs.
#pragma once

#include <cstddef>
#include <string_view>

namespace mpeph::catalogue::packed {

inline constexpr int kCenturyLetterBase = 10;     // A = 10, ..., I = 18, J = 19, K = 20
inline constexpr int kUpperLetterBase = 10;       // A = 10 ... Z = 35 in packed numbers and cycles
inline constexpr int kLowerLetterBase = 36;       // a = 36 ... z = 61
inline constexpr int kLastLetterNumber = 619999;  // "z9999": the last number with a letter
inline constexpr int kTildeNumberBase = 620000;   // "~" numbers: 620000 + four base-62 digits
inline constexpr int kBase62 = 62;
inline constexpr int kYearsPerCentury = 100;
// A numbered comet's fragment has one or two letters (73P-B, 73P-BU: columns
// 12 or 11-12 of CometEls), a provisional designation's one (P/1993 F2-B).
inline constexpr std::size_t kMostFragmentLetters = 2;
// Extended provisional designations "_QC0000": a year letter (A = 2010), the
// half-month and four base-62 digits counting designations from cycle 620,
// 25 to a cycle (the second letters A-Z without I).
inline constexpr int kExtendedFirstYear = 2010;
inline constexpr int kExtendedFirstCycle = 620;
inline constexpr int kLettersPerCycle = 25;
inline constexpr std::string_view kSecondLetters = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
inline constexpr char kExtendedMark = '_';

}  // namespace mpeph::catalogue::packed
