/*
 * Holds the texts of the failure reports and builds the RunEnd values that carry them. Unit
 * failures take their message from the error class and the file name, arithmetic failures from a
 * table searched by code. That table also holds the plain words which explain.cpp asks for later,
 * so an arithmetic end needs to carry only its code and place. The builders return the end and
 * leave the throwing to their caller.
 */
#include "ends/run_end.h"

#include <array>

namespace mpeph::ends {

const char* error_class_text(int error_class) {
  // The class number is the index, so the order is fixed; the empty entry 0 stands for ends
  // without a class.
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
  // Testing the range before the cast matters: a negative class would become a huge index.
  if (error_class < 1 || error_class >= static_cast<int>(kTexts.size())) return "";
  return kTexts[static_cast<std::size_t>(error_class)];
}

namespace {

// The arithmetic failures: the report's message, and what it means in plain
// words for the line on standard error.
struct ArithmeticCondition {
  int code;
  const char* message;
  const char* words;
};

// Each row keeps both texts of a code together, so a new code needs one row here. The trailing
// blanks belong to the messages and are copied into the report's message unchanged.
constexpr std::array<ArithmeticCondition, 10> kArithmetic = {{
    {kDivideByZero, "REAL divide by zero ", "a division by zero"},
    {kMathOverflow, "REAL math overflow ", "a result too large for a double"},
    {kSinCosRange, "SIN or COS argument range ",
     "the sine or cosine of an angle too large to reduce"},
    {kExpRange, "EXP argument range ", "an exponential too large for a double"},
    {kSqrtNegative, "SQRT of negative argument ", "the square root of a negative number"},
    {kLogNonPositive, "LN of non-positive argument ",
     "the logarithm of zero or of a negative number"},
    {kArctanZero, "ARCTAN argument zero ",
     "the direction of a zero vector (arc tangent of 0 and 0)"},
    {kNegativeToRealPower, "negative REAL to REAL power ",
     "a negative number raised to a fractional power"},
    {kZeroToNegativePower, "REAL zero to negative power ", "zero raised to a negative power"},
    {kIndefinite, "REAL Indefinite (uninitialized or previous error)",
     "an invalid operation (0/0, infinity - infinity, or a value that is not a number)"},
}};

// The pointer refers to the static table and stays valid for the whole run. It is null for an
// unlisted code, which both callers turn into an empty text; words_of_kind relies on that to
// recognise an end that is not arithmetic.
const ArithmeticCondition* arithmetic_condition(int code) {
  for (const ArithmeticCondition& c : kArithmetic) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

}  // namespace

const char* arithmetic_message(int code) {
  const ArithmeticCondition* c = arithmetic_condition(code);
  return c == nullptr ? "" : c->message;
}

const char* arithmetic_words(int code) {
  const ArithmeticCondition* c = arithmetic_condition(code);
  return c == nullptr ? "" : c->words;
}

// Class 10 with the file ELS.IN gives "File not found error in file ELS.IN". The place stays zero,
// since the file name already tells where the failure was.
RunEnd unit_failure(int code, int error_class, const std::string& file_name, Cause cause) {
  return RunEnd{EndKind::error_report,
                code,
                error_class,
                std::string(error_class_text(error_class)) + " error in file " + file_name,
                {},
                std::move(cause)};
}

// The cause stays empty, so plain_words falls back to this message and the place: with
// kElementFields it reads "Operation error in runtime in a field of the element line".
RunEnd internal_record_failure(int code, Place at) {
  return RunEnd{EndKind::error_report, code, 0, "Operation error in runtime", at};
}

RunEnd arithmetic_failure(int code, Place at) {
  return RunEnd{EndKind::error_report, code, 0, arithmetic_message(code), at};
}

}  // namespace mpeph::ends
