#include "ends/run_end.h"

#include <array>

namespace mpeph::ends {

const char* error_class_text(int error_class) {
  static constexpr std::array<const char*, 18> kTexts = {"",
                                                         "Hard data",
                                                         "Device name",
                                                         "Operation",
                                                         "File system",
                                                         "Device offline",
                                                         "Lost file",
                                                         "File name",
                                                         "Device full",
                                                         "Unknown device",
                                                         "File not found",
                                                         "Protected file",
                                                         "File in use",
                                                         "File not open",
                                                         "Data format",
                                                         "Line too long",
                                                         "Blocking",
                                                         "List directed"};
  if (error_class < 1 || error_class >= static_cast<int>(kTexts.size())) return "";
  return kTexts[static_cast<std::size_t>(error_class)];
}

const char* arithmetic_message(int code) {
  switch (code) {
    case kDivideByZero:
      return "REAL divide by zero ";
    case kMathOverflow:
      return "REAL math overflow ";
    case kSinCosRange:
      return "SIN or COS argument range ";
    case kExpRange:
      return "EXP argument range ";
    case kSqrtNegative:
      return "SQRT of negative argument ";
    case kLogNonPositive:
      return "LN of non-positive argument ";
    case kArctanZero:
      return "ARCTAN argument zero ";
    case kNegativeToRealPower:
      return "negative REAL to REAL power ";
    case kZeroToNegativePower:
      return "REAL zero to negative power ";
    case kIndefinite:
      return "REAL Indefinite (uninitialized or previous error)";
    default:
      return "";
  }
}

RunEnd unit_failure(int code, int error_class, const std::string& file_name, Place at) {
  return RunEnd{EndKind::error_report, code, error_class,
                std::string(error_class_text(error_class)) + " error in file " + file_name, at};
}

RunEnd internal_record_failure(int code, Place at) {
  return RunEnd{EndKind::error_report, code, 0, "Operation error in runtime", at};
}

RunEnd arithmetic_failure(int code, Place at) {
  return RunEnd{EndKind::error_report, code, 0, arithmetic_message(code), at};
}

}  // namespace mpeph::ends
