// Fuzz target: the F editor (Fw.d) against an independent implementation of
// its rule, built on the exact decimal expansion that printf gives and on
// string arithmetic: the sixteen-digit rounding with its threshold, half-up
// rounding to the field, the layout with its zeros, sign and asterisks.
// The input: 8 bytes of a double's bits, then 2 bytes of width and 2 of
// decimals (any field a format text can name, up to a few hundred columns).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fields/format.h"

namespace {

constexpr int kMaxWidth = 400;
constexpr int kMaxDecimals = 360;
// Significant digits that hold the exact expansion of every double (767 at most).
constexpr int kExactDigits = 780;
constexpr int kKept = 16;
const std::string kThreshold = "50018279848418246";

// Adds one in the last place of a digit string; all nines become "1" with
// one place more (the exponent then grows by one).
void raise_last(std::string& digits, int& exponent) {
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
    digits[static_cast<std::size_t>(i--)] = '0';
  if (i < 0) {
    digits.assign(1, '1');
    exponent += 1;
  } else {
    digits[static_cast<std::size_t>(i)] += 1;
  }
}

// The digits D of |x| to sixteen significant digits by the rule, and E with
// |x| about 0.D x 10^E.
void sixteen(double x, std::string& digits, int& exponent) {
  if (x == 0.0) {
    digits.assign(1, '0');
    exponent = 0;
    return;
  }
  static char text[kExactDigits + 16];
  std::snprintf(text, sizeof text, "%.*e", kExactDigits - 1, std::fabs(x));
  std::string all(1, text[0]);
  all.append(text + 2, kExactDigits - 1);
  exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
  digits = all.substr(0, kKept);
  const std::string tail = all.substr(kKept, kThreshold.size());
  if (tail >= kThreshold) raise_last(digits, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string reference(double x, int width, int decimals) {
  bool negative = std::signbit(x) && x != 0.0;
  std::string d;
  int e = 0;
  sixteen(x, d, e);
  const int k = decimals + e;
  if (k < 0) {
    d.clear();
  } else if (k < static_cast<int>(d.size())) {
    const bool up = d[static_cast<std::size_t>(k)] >= '5';
    d.resize(static_cast<std::size_t>(k));
    if (up) raise_last(d, e);
    while (!d.empty() && d.back() == '0') d.pop_back();
  }
  if (d.empty()) {
    negative = false;
    e = 0;
  }
  int whole = e > 0 ? e : 0;
  if (whole == 0 && decimals == 0) whole = 1;
  std::string positions;
  if (e < whole) positions.append(static_cast<std::size_t>(whole - e), '0');
  positions += d;
  positions.resize(static_cast<std::size_t>(whole + decimals), '0');
  std::string text = negative ? "-" : "";
  text += positions.substr(0, static_cast<std::size_t>(whole));
  text += '.';
  text += positions.substr(static_cast<std::size_t>(whole));
  if (static_cast<int>(text.size()) > width)
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, sizeof bits);
  double x = 0.0;
  std::memcpy(&x, &bits, sizeof x);
  if (!std::isfinite(x)) return 0;
  const int width = 1 + (data[8] | data[9] << 8) % kMaxWidth;
  const int decimals = (data[10] | data[11] << 8) % kMaxDecimals;
  std::string out;
  mpeph::fields::edit_real(out, x, width, decimals);
  const std::string expected = reference(x, width, decimals);
  if (out != expected) {
    std::fprintf(stderr, "%a F%d.%d: editor \"%s\", reference \"%s\"\n", x, width, decimals,
                 out.c_str(), expected.c_str());
    std::abort();
  }
  return 0;
}
