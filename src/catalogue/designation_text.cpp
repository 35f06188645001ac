/*
 * Turns a designation as people write it into a Designation, and a Designation back into the
 * fixed-column packed text of a catalogue line. Reading starts in read_designation, which trims
 * the text and hands it to one parser per written form; a parser returns nothing as soon as a part
 * does not fit. The parsers also refuse values too large for the packed columns, and the two
 * packing functions rely on this: they check no ranges themselves. Nothing is shared between
 * calls, but is_comet_designation tells a caller which packing function suits a result.
 */
#include "catalogue/designation_text.h"

#include <cstdint>

#include "catalogue/packed_forms.h"

namespace mpeph::catalogue {
namespace {

using namespace packed;

// The packed year has one letter for the century, A for 10 to Z for 35, so 1000 is the first year
// it can hold and 3600 the first it cannot.
constexpr int kFirstCenturyYear = 1000;
constexpr int kYearAfterCenturies = 3600;
constexpr std::int32_t kMaxFiveDigitNumber = 99999;
// Four base-62 digits count from 0 to 62^4 - 1 = 14776335; added to the base of 620000 this gives
// 15396335, the greatest number with a packed form.
constexpr std::int32_t kMaxTildeNumber =
    kTildeNumberBase + kBase62 * kBase62 * kBase62 * kBase62 - 1;
constexpr int kMaxCount = 619;  // the most a two-character count holds ("z9")
// The last year of the extended provisional designations' year letters (Z).
constexpr int kExtendedLastYear = 2035;
constexpr int kExtendedCount = kBase62 * kBase62 * kBase62 * kBase62;
constexpr std::string_view kCometTypes = "CPDXIA";
constexpr std::size_t kYearDigits = 4;
constexpr std::size_t kMostDigits = 8;  // more cannot be a designation's number
constexpr std::size_t kMinorPlanetColumns = 7;
constexpr std::size_t kCometColumns = 12;
constexpr int kSurveyDigits = 10000;
constexpr std::size_t kProvisionalFragmentLetters = 1;  // the last column of the packed form

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_half_month(char c) { return is_upper(c) && c != 'I' && c != 'Z'; }
bool is_second_letter(char c) { return kSecondLetters.find(c) != std::string_view::npos; }

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The number of a text of digits alone (one to eight of them), or nothing.
std::optional<std::int32_t> digits_number(std::string_view s) {
  // Eight digits give at most 99999999, which fits 32 bits, so the sum below cannot overflow.
  // Leading zeros are accepted here; callers that must refuse them test for them.
  if (s.empty() || s.size() > kMostDigits) return std::nullopt;
  std::int32_t v = 0;
  for (char c : s) {
    if (!is_digit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The leading digits of s, taken off it.
std::string_view take_digits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && is_digit(s[n])) ++n;
  const std::string_view digits = s.substr(0, n);
  s.remove_prefix(n);
  return digits;
}

// Digits come first, then upper case, then lower case: 10 is "A" and 61 is "z". v must lie in 0 to
// 61.
char base62_character(int v) {
  if (v < kUpperLetterBase) return static_cast<char>('0' + v);
  if (v < kLowerLetterBase) return static_cast<char>('A' + (v - kUpperLetterBase));
  return static_cast<char>('a' + (v - kLowerLetterBase));
}

// Fills the text from its last character back, leaving zeros in front. Whatever does not fit in
// count characters is dropped without notice, so callers must keep v below 62^count.
std::string base62_digits(int v, int count) {
  std::string text(static_cast<std::size_t>(count), '0');
  for (int k = count - 1; k >= 0; --k) {
    text[static_cast<std::size_t>(k)] = base62_character(v % kBase62);
    v /= kBase62;
  }
  return text;
}

// "J89": the century letter and the two digits of the year.
std::string packed_year(int year) {
  // For 1989 the century 19 gives "J", the tenth letter, then come "8" and "9". A year that passed
  // year_fits keeps the letter within A to Z.
  return {static_cast<char>('A' + year / kYearsPerCentury - kCenturyLetterBase),
          static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10)};
}

// A two-character count: "01", "99", "A0" = 100, "z9" = 619.
std::string packed_count(int count) {
  return std::string{base62_character(count / 10), static_cast<char>('0' + count % 10)};
}

char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string padded(std::string text, std::size_t columns) {
  // Longer text would be cut here, so the packed forms must already fit their columns.
  text.resize(columns, ' ');
  return text;
}

bool number_fits(std::int32_t n) { return n >= 1 && n <= kMaxTildeNumber; }

std::optional<Designation> numbered(std::int32_t n) {
  if (!number_fits(n)) return std::nullopt;
  Designation d;
  d.kind = Designation::Kind::numbered;
  d.number = n;
  return d;
}

// "(433)", "(433) Eros".
std::optional<Designation> parenthesised_number(std::string_view t) {
  // The caller has seen the opening parenthesis, so close is at least 1 and the length close - 1
  // below cannot wrap round. "()" leaves an empty text, which digits_number refuses. The name
  // after the number is not examined, but a blank must separate it.
  const std::size_t close = t.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view rest = t.substr(close + 1);
  if (!rest.empty() && rest.front() != ' ') return std::nullopt;
  const auto n = digits_number(t.substr(1, close - 1));
  return n ? numbered(*n) : std::nullopt;
}

// The fragment after a comet's designation, up to `most` letters ("-B",
// "-BU"): its letters, "" for none.
std::optional<std::string> fragment_of(std::string_view rest, std::size_t most) {
  // Three outcomes are kept apart: an empty string for no fragment, the letters for a good one,
  // and nothing for malformed text such as "-" alone or lower-case letters.
  if (rest.empty()) return std::string();
  if (rest.size() < 2 || rest.size() > most + 1 || rest[0] != '-') return std::nullopt;
  rest.remove_prefix(1);
  for (char c : rest) {
    if (!is_upper(c)) return std::nullopt;
  }
  return std::string(rest);
}

bool year_fits(int year) { return year >= kFirstCenturyYear && year < kYearAfterCenturies; }

// The count of an extended provisional designation (cycle 620 on).
int extended_count(const Designation& d) {
  // Cycle and second letter become one running count in which the letter changes fastest. 2026
  // CA620 has the first extended cycle and the first letter, so its count is 0 and it packs as
  // "_QC0000".
  return (d.cycle - kExtendedFirstCycle) * kLettersPerCycle +
         static_cast<int>(kSecondLetters.find(d.second_letter));
}

// "1989 AB1", "1995 XA", "2026 CA620" after its year and blank: the
// half-month, second letter and cycle of d.
bool read_cycle_form(std::string_view s, Designation& d) {
  // d.kind and d.year must be set before this call, because the extended form depends on both. d
  // may be partly filled when the result is false.
  if (s.size() < 2 || !is_half_month(s[0]) || !is_second_letter(s[1])) return false;
  d.half_month = s[0];
  d.second_letter = s[1];
  s.remove_prefix(2);
  // Without a written cycle d.cycle stays 0. A written zero or leading zero is refused below, so
  // "1995 XA0" is not taken for "1995 XA".
  if (s.empty()) return true;
  if (s.front() == '0') return false;
  const auto cycle = digits_number(s);
  if (!cycle) return false;
  d.cycle = *cycle;
  if (d.cycle <= kMaxCount) return true;
  // Only a minor planet in the years of the extended form may go beyond cycle 619. The bound on
  // the cycle itself comes first because extended_count multiplies it, and an eight-digit cycle
  // could overflow an int there.
  if (d.kind != Designation::Kind::provisional || d.year < kExtendedFirstYear ||
      d.year > kExtendedLastYear || d.cycle >= kExtendedCount) {
    return false;
  }
  return extended_count(d) < kExtendedCount;
}

// The year and blank that begin a provisional designation: "1995 ".
std::optional<int> leading_year(std::string_view& s) {
  // The size test guarantees that the character after the year exists and that s is not empty
  // afterwards. s is moved on only when the year is accepted.
  if (s.size() <= kYearDigits || s[kYearDigits] != ' ') return std::nullopt;
  const auto year = digits_number(s.substr(0, kYearDigits));
  if (!year || !year_fits(*year)) return std::nullopt;
  s.remove_prefix(kYearDigits + 1);
  return *year;
}

std::optional<Designation> provisional(std::string_view t) {
  const auto year = leading_year(t);
  if (!year) return std::nullopt;
  Designation d;
  d.kind = Designation::Kind::provisional;
  d.year = *year;
  if (!read_cycle_form(t, d)) return std::nullopt;
  return d;
}

// "2040 P-L", "3138 T-1".
std::optional<Designation> survey(std::string_view t) {
  const std::size_t blank = t.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view code = t.substr(blank + 1);
  if (code != "P-L" && code != "T-1" && code != "T-2" && code != "T-3") return std::nullopt;
  const auto n = digits_number(t.substr(0, blank));
  // The packed form has four columns for the number, hence 1 to 9999.
  if (!n || *n < 1 || *n >= kSurveyDigits) return std::nullopt;
  Designation d;
  d.kind = Designation::Kind::survey;
  d.number = *n;
  d.survey = std::string(code);
  return d;
}

// "109P", "1P/Halley", "73P-B", "73P-BU".
std::optional<Designation> numbered_comet(std::string_view t) {
  // take_digits shortens t as it returns the digits, so t now begins at the orbit type. For
  // "73P-BU" the number is 73 and t is "P-BU".
  const auto n = digits_number(take_digits(t));
  if (!n || *n < 1 || *n >= kSurveyDigits || t.empty() ||
      kCometTypes.find(t[0]) == std::string_view::npos) {
    return std::nullopt;
  }
  Designation d;
  d.kind = Designation::Kind::comet_numbered;
  d.number = *n;
  d.orbit_type = t[0];
  t.remove_prefix(1);
  t = t.substr(0, t.find('/'));  // the comet's name follows its designation
  auto fragment = fragment_of(t, kMostFragmentLetters);
  if (!fragment) return std::nullopt;
  d.fragment = std::move(*fragment);
  return d;
}

// "C/1995 O1", "P/1993 F2-B", "C/1995 O1 (Hale-Bopp)", "P/2010 AB12".
std::optional<Designation> provisional_comet(std::string_view t) {
  Designation d;
  d.kind = Designation::Kind::comet_provisional;
  // The caller has checked the type letter, the slash and that something follows them, so neither
  // the indexing nor the removal of two characters can run past the end.
  d.orbit_type = t[0];
  t.remove_prefix(2);
  const std::size_t name = t.find(" (");
  if (name != std::string_view::npos) {
    if (t.back() != ')') return std::nullopt;
    t = t.substr(0, name);
  }
  const auto year = leading_year(t);
  if (!year || t.empty() || !is_half_month(t[0])) return std::nullopt;
  d.year = *year;
  // A capital after the half-month means the minor-planet style, as in "P/2010 AB12"; a digit
  // means an order number, as in "O1". The first style takes no fragment, and its cycle stops at
  // 619 because d.kind is not provisional.
  if (t.size() >= 2 && is_upper(t[1])) {
    return read_cycle_form(t, d) ? std::optional<Designation>(d) : std::nullopt;
  }
  d.half_month = t[0];
  t.remove_prefix(1);
  const std::string_view digits = take_digits(t);
  const auto order = digits_number(digits);
  auto fragment = fragment_of(t, kProvisionalFragmentLetters);
  // The order is tested first: digits.front() may be read only once digits is known not to be
  // empty.
  if (!order || digits.front() == '0' || *order > kMaxCount || !fragment) return std::nullopt;
  d.number = *order;
  d.fragment = std::move(*fragment);
  return d;
}

// The digits of v, with zeros before them to `width` columns.
std::string zero_padded(int v, std::size_t width) {
  // A number wider than width comes out whole, not cut, and would push later columns along; the
  // limits applied in reading prevent that.
  std::string digits = std::to_string(v);
  std::string text(width > digits.size() ? width - digits.size() : 0, '0');
  text.append(digits);
  return text;
}

std::string packed_number(std::int32_t n) {
  if (n <= kMaxFiveDigitNumber) return zero_padded(n, 5);
  std::string text;
  if (n <= kLastLetterNumber) {
    // The ten-thousands become one character: 100345 gives 10, "A", and then "0345".
    text.push_back(base62_character(n / 10000));
    text.append(zero_padded(n % 10000, 4));
  } else {
    text.push_back('~');
    text.append(base62_digits(n - kTildeNumberBase, 4));
  }
  return text;
}

std::string four_digits(int v) { return zero_padded(v, 4); }

}  // namespace

std::optional<Designation> read_designation(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  if (t.front() == '(') return parenthesised_number(t);
  // Digits alone are a minor planet's number. Nine digits or more yield nothing here and are
  // refused by the remaining parsers too.
  if (const auto n = digits_number(t)) return numbered(*n);
  if (t.size() > 2 && t[1] == '/' && kCometTypes.find(t[0]) != std::string_view::npos) {
    return provisional_comet(t);
  }
  // These three forms do not overlap: a survey needs its exact code after a blank, a provisional
  // designation a year and a blank, and a numbered comet its type letter directly after the
  // digits.
  if (auto d = survey(t)) return d;
  if (auto d = provisional(t)) return d;
  return numbered_comet(t);
}

bool is_comet_designation(const Designation& d) {
  return d.kind == Designation::Kind::comet_numbered ||
         d.kind == Designation::Kind::comet_provisional;
}

std::string packed_minor_planet_designation(const Designation& d) {
  std::string text;
  switch (d.kind) {
    case Designation::Kind::numbered:
      text = packed_number(d.number);
      break;
    case Designation::Kind::survey:
      // The third character of "T-1" is the survey's digit, so 3138 T-1 becomes "T1S3138".
      text = d.survey == "P-L" ? "PLS" : std::string{'T', d.survey[2], 'S'};
      text.append(four_digits(d.number));
      break;
    case Designation::Kind::provisional:
      // The cycle stands before the second letter in the packed form: 2004 MN4 becomes "K04M04N",
      // and 1995 XA, with cycle 0, "J95X00A".
      if (d.cycle <= kMaxCount) {
        text = packed_year(d.year);
        text.push_back(d.half_month);
        text.append(packed_count(d.cycle));
        text.push_back(d.second_letter);
      } else {
        text = {kExtendedMark, static_cast<char>('A' + (d.year - kExtendedFirstYear)),
                d.half_month};
        text.append(base62_digits(extended_count(d), 4));
      }
      break;
    // A comet kind leaves the text empty, and the result is seven blanks.
    default:
      break;
  }
  return padded(std::move(text), kMinorPlanetColumns);
}

std::string packed_comet_designation(const Designation& d) {
  std::string text;
  if (d.kind == Designation::Kind::comet_numbered) {
    text = four_digits(d.number);
    text.push_back(d.orbit_type);
    // Blanks run up to the fragment so that it ends in column 12: one letter stands there, two
    // stand in columns 11 and 12.
    text.resize(kCometColumns - d.fragment.size(), ' ');
    for (char c : d.fragment) text.push_back(lower(c));
    return padded(std::move(text), kCometColumns);
  }
  text.assign(4, ' ');
  text.push_back(d.orbit_type);
  text.append(packed_year(d.year));
  text.push_back(d.half_month);
  // The last column tells the styles apart by case: P/2010 AB12 ends in the capital of its second
  // letter, "PK10A12B", while P/1993 F2-B ends in a lower-case fragment, "PJ93F02b". "0" stands
  // for no fragment.
  if (d.second_letter != ' ') {
    text.append(packed_count(d.cycle));
    text.push_back(d.second_letter);
  } else {
    text.append(packed_count(d.number));
    text.push_back(d.fragment.empty() ? '0' : lower(d.fragment[0]));
  }
  return padded(std::move(text), kCometColumns);
}

}  // namespace mpeph::catalogue
