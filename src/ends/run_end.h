// How a run ends early.  Code deep inside the program (a field read, a checked
// logarithm, the two-body motion) never calls exit(): it throws a RunEnd, and
// the run driver catches it, writes the stop text or the error report, closes
// the units and returns the exit status.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace mpeph::ends {

// Where a failure happened, printed in the place line of the error report as
// "PC = ssss: oooo": the subsystem number and the number of the operation in
// it.  Zero where nothing better is known.  The words name the computation
// for the line on standard error ("the Sun's coordinates").
struct Place {
  std::uint16_t subsystem = 0;
  std::uint16_t operation = 0;
  const char* words = nullptr;
};

enum class EndKind {
  stop,           // the stop text alone (end of ELS.IN before the first line)
  input_wrong,    // "Input wrong", then the stop text
  error_report,   // the error report (a unit, a field or an arithmetic failure)
  orbit_failure,  // "Orbit solution failed to converge", then the stop text
  interrupted,    // a signal asked the run to end (code: the signal's number)
};

// Why a run ended, in plain words, for the one line on standard error that
// every end but a finished table gets.  The code that meets the failure
// fills what it knows; the line is "what", then "(during)", then the
// system's own reason for a call that failed (strerror of system_error),
// then the hint.  Any part may be empty: the end's kind, code and place then
// give the words (ends/explain.h).
struct Cause {
  std::string what;      // "cannot create EPH.OUT", "the initial date ..."
  int system_error = 0;  // errno of the open, read or write that failed; 0: none
  std::string during;    // where in the run: "for the table date 1990 01 01"
  std::string hint;      // what to do about it: "convert it with mpeph-els"

  static Cause of(std::string what, std::string hint = {}) {
    return Cause{std::move(what), 0, {}, std::move(hint)};
  }
  // A call that failed, with its errno.
  static Cause system(std::string what, int system_error, std::string hint = {}) {
    return Cause{std::move(what), system_error, {}, std::move(hint)};
  }
};

struct RunEnd {
  EndKind kind = EndKind::stop;
  int code = 0;         // error report code (1004, 2105, ...)
  int error_class = 0;  // 0 for arithmetic failures and internal records
  std::string message;  // the text after "? Error: "
  Place place{};
  Cause cause{};
  // The end is a rejection of what the user gave, whatever its kind (a line
  // of an MPC catalogue where the element line belongs, which ends with the
  // report of the first field it breaks): the status is that of rejected
  // input.
  bool input_rejected = false;
};

// Error classes of unit failures and the text that begins their messages.
inline constexpr int kClassOperation = 3;
inline constexpr int kClassFileName = 7;
inline constexpr int kClassDeviceFull = 8;
inline constexpr int kClassFileNotFound = 10;
inline constexpr int kClassDataFormat = 14;

// The text of an error class (1 to 17); empty for any other number.
const char* error_class_text(int error_class);

// The codes of the arithmetic failures (the checked functions raise them).
inline constexpr int kDivideByZero = 2100;
inline constexpr int kMathOverflow = 2101;
inline constexpr int kSinCosRange = 2102;
inline constexpr int kExpRange = 2103;
inline constexpr int kSqrtNegative = 2104;
inline constexpr int kLogNonPositive = 2105;
inline constexpr int kArctanZero = 2131;
inline constexpr int kNegativeToRealPower = 2133;
inline constexpr int kZeroToNegativePower = 2134;
inline constexpr int kIndefinite = 2136;

// The message of an arithmetic failure code (2100 to 2136).
const char* arithmetic_message(int code);
// What such a code means in plain words: "a division by zero", "the square
// root of a negative number"; empty for another code.
const char* arithmetic_words(int code);

// An end without a report: the stop, "Input wrong", the orbit failure.
inline RunEnd plain_end(EndKind kind, Place at = {}, Cause cause = {}) {
  RunEnd end;
  end.kind = kind;
  end.place = at;
  end.cause = std::move(cause);
  return end;
}

// Builders for the three kinds of report.
RunEnd unit_failure(int code, int error_class, const std::string& file_name, Cause cause = {});
RunEnd internal_record_failure(int code, Place at = {});
RunEnd arithmetic_failure(int code, Place at = {});

}  // namespace mpeph::ends
