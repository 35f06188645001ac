/*
 * Turns the packed designation columns of minor planets and comets into a Designation, and a
 * Designation into text: a five-character heading label, the usual readable form, or a name of
 * fixed width. The two unpack functions choose a parser by which columns are blank or hold a
 * special mark, and a form no parser accepts comes back as nullopt, not as a partial result. The
 * text functions branch on the kind set while unpacking, which decides what the other fields mean:
 * number is a permanent number, a survey number or a comet's order number. Nothing is kept between
 * calls.
 */
#include "catalogue/designation.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "catalogue/packed_forms.h"

namespace mpeph::catalogue {
namespace {

using namespace packed;

// The packed field of ELS.IN holds numbers up to this, provisional
// designations of these years with cycles up to kMaxPackedCycle, survey
// numbers of four digits and comet order numbers of one digit.
constexpr int kMaxPackedNumber = 99999;
// The range is shorter than a century, so within it the two digits of a year stand for one year
// only.
constexpr int kFirstPackedYear = 1925;
constexpr int kLastPackedYear = 1999;
constexpr int kMaxPackedCycle = 61;
constexpr int kFirstPackedSurveyNumber = 1000;
constexpr int kLastPackedSurveyNumber = 9999;
constexpr int kMaxPackedCometOrder = 9;
constexpr int kMaxPackedCometNumber = 999;
constexpr int kLabelNumberDigits = 10000;  // "#" and the last four digits
constexpr std::size_t kNameLength = 9;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
// The cast to unsigned char is needed because toupper is undefined for negative char values; lower
// does the same.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Value of one base-62 character (0-9, A-Z, a-z), or -1.
int base62_value(char c) {
  if (is_digit(c)) return c - '0';
  if (is_upper(c)) return c - 'A' + kUpperLetterBase;
  if (is_lower(c)) return c - 'a' + kLowerLetterBase;
  return -1;
}

// An empty field is not a number. digits_value relies on this test having passed.
bool all_digits(std::string_view s) {
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return !s.empty();
}

bool all_blank(std::string_view s) {
  for (char c : s) {
    if (c != ' ') return false;
  }
  return true;
}

// Makes no check of its own: callers test the text with all_digits first and pass at most four
// digits, so the int cannot overflow.
int digits_value(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// A packed permanent number in five characters: "01566", "A0345", "~0000".
std::optional<std::int32_t> unpack_number(std::string_view s) {
  // After the tilde come four base-62 digits counted from kTildeNumberBase, so "~0010" is that
  // base plus 62.
  if (s[0] == '~') {
    int v = 0;
    for (char c : s.substr(1)) {
      const int d = base62_value(c);
      if (d < 0) return std::nullopt;
      v = v * kBase62 + d;
    }
    return kTildeNumberBase + v;
  }
  // Only the first character may be a letter: "A0345" has lead 10 and gives 10 * 10000 + 345 =
  // 100345.
  const int lead = base62_value(s[0]);
  if (lead < 0 || !all_digits(s.substr(1))) return std::nullopt;
  return lead * 10000 + digits_value(s.substr(1));
}

// Year of a century letter and two digits ("J89" is 1989).
std::optional<std::int32_t> unpack_year(std::string_view s) {
  if (!is_upper(s[0]) || !all_digits(s.substr(1, 2))) return std::nullopt;
  return (s[0] - 'A' + kCenturyLetterBase) * kYearsPerCentury + digits_value(s.substr(1, 2));
}

// A two-character count: "01", "99", "A0" = 100, "a5" = 365.
std::optional<std::int32_t> unpack_count(std::string_view s) {
  // The second character must be a digit, so the largest count this form can hold is "z9" = 619.
  const int lead = base62_value(s[0]);
  if (lead < 0 || !is_digit(s[1])) return std::nullopt;
  return lead * 10 + (s[1] - '0');
}

// Half-months run from A to Y without I, 24 letters for twelve months.
bool is_half_month(char c) { return is_upper(c) && c != 'I' && c != 'Z'; }

// The seven-character provisional form "J89A01B" (minor-planet style) or,
// for comets, "J89X010" / "J93F02b" (comet style, fragment in lower case).
std::optional<Designation> unpack_provisional(std::string_view s, bool comet) {
  const auto year = unpack_year(s);
  const auto count = unpack_count(s.substr(4, 2));
  if (!year || !count || !is_half_month(s[3])) return std::nullopt;
  Designation d;
  d.kind = comet ? Designation::Kind::comet_provisional : Designation::Kind::provisional;
  d.year = *year;
  d.half_month = s[3];
  // With an upper-case last character the count is the cycle: "J89A01B" becomes 1989 AB1. Comets
  // may have this form too, so it is tested before the comet style.
  if (is_upper(s[6])) {
    d.second_letter = s[6];
    d.cycle = *count;
    return d;
  }
  // In the comet style the count is the order number and the last character the fragment:
  // "J93F02b" gives number 2 and fragment B, while 0 means no fragment. A minor planet gets no
  // further than this test.
  if (!comet || !(s[6] == '0' || is_lower(s[6]))) return std::nullopt;
  d.number = *count;
  if (s[6] != '0') d.fragment = upper(s[6]);
  return d;
}

// The mark is followed by a year letter, a half-month and four base-62 digits. The digits form one
// running count: its remainder by kLettersPerCycle picks the second letter and its quotient the
// cycle, so the letter changes with each step and the cycle only after all letters are used.
std::optional<Designation> unpack_extended(std::string_view s) {
  if (s[0] != kExtendedMark || !is_upper(s[1]) || !is_half_month(s[2])) return std::nullopt;
  int count = 0;
  for (char c : s.substr(3, 4)) {
    const int d = base62_value(c);
    if (d < 0) return std::nullopt;
    count = count * kBase62 + d;
  }
  Designation d;
  d.kind = Designation::Kind::provisional;
  d.year = kExtendedFirstYear + (s[1] - 'A');
  d.half_month = s[2];
  d.cycle = kExtendedFirstCycle + count / kLettersPerCycle;
  d.second_letter = kSecondLetters[static_cast<std::size_t>(count % kLettersPerCycle)];
  return d;
}

// The code comes before the number here and after it in readable text: "PLS2040" is 2040 P-L.
std::optional<Designation> unpack_survey(std::string_view s) {
  const std::string_view code = s.substr(0, 3);
  const char* survey = code == "PLS"   ? "P-L"
                       : code == "T1S" ? "T-1"
                       : code == "T2S" ? "T-2"
                       : code == "T3S" ? "T-3"
                                       : nullptr;
  if (survey == nullptr || !all_digits(s.substr(3, 4))) return std::nullopt;
  Designation d;
  d.kind = Designation::Kind::survey;
  d.number = digits_value(s.substr(3, 4));
  d.survey = survey;
  return d;
}

// The cycle character of the packed field: 0 blank, 1-9 digit, 10-35 A-Z, 36-61 a-z.
char cycle_character(int cycle) {
  // provisional_label calls this only for cycles up to kMaxPackedCycle, which keeps the last
  // branch from running past z.
  if (cycle == 0) return ' ';
  if (cycle < kUpperLetterBase) return static_cast<char>('0' + cycle);
  if (cycle < kLowerLetterBase) return static_cast<char>('A' + (cycle - kUpperLetterBase));
  return static_cast<char>('a' + (cycle - kLowerLetterBase));
}

std::string two_digits(int v) {
  const int digits = v % kYearsPerCentury;
  if (digits >= 0) {
    return std::string{static_cast<char>('0' + digits / 10), static_cast<char>('0' + digits % 10)};
  }
  // The remainder takes the sign of v, so a negative year arrives here; "-99" and its terminator
  // just fill the buffer.
  char text[4];
  std::snprintf(text, sizeof text, "%02d", digits);
  return text;
}

std::string fragment_suffix(const Designation& d) {
  return d.fragment.empty() ? std::string() : "-" + d.fragment;
}

// A numbered comet's columns 6-12: blank, or its fragment in lower case, one
// letter in column 12 or two in columns 11-12 ("      b", "     bu").  The
// fragment in upper case, "" for none; nullopt for other text.
std::optional<std::string> numbered_comet_fragment(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  // In seven columns the letters may start at index 5 or 6 and no earlier. A blank between or
  // after them fails the lower-case test below.
  if (first < s.size() - kMostFragmentLetters) return std::nullopt;
  std::string fragment;
  for (char c : s.substr(first)) {
    if (!is_lower(c)) return std::nullopt;
    fragment.push_back(upper(c));
  }
  return fragment;
}

}  // namespace

std::optional<Designation> unpack_minor_planet_designation(std::string_view packed) {
  if (packed.size() < 7) return std::nullopt;
  const std::string_view s = packed.substr(0, 7);
  // Blank columns 6 and 7 mark a permanent number; the provisional and survey forms fill all seven
  // columns.
  if (all_blank(s.substr(5, 2))) {
    const auto number = unpack_number(s.substr(0, 5));
    if (!number || *number == 0) return std::nullopt;
    Designation d;
    d.number = *number;
    return d;
  }
  if (auto survey = unpack_survey(s)) return survey;
  if (s[0] == kExtendedMark) return unpack_extended(s);
  return unpack_provisional(s, false);
}

std::optional<Designation> unpack_comet_designation(std::string_view columns) {
  if (columns.size() < 12) return std::nullopt;
  const std::string_view number = columns.substr(0, 4);
  const char type = columns[4];
  const std::string_view provisional = columns.substr(5, 7);
  if (std::string_view("CPDXIA").find(type) == std::string_view::npos) return std::nullopt;
  // A number in columns 1-4 decides how columns 6-12 are read: as a fragment alone, or else as a
  // provisional designation. Blanks before the number are skipped, but blanks after it make the
  // line fail.
  if (!all_blank(number)) {
    std::size_t first = number.find_first_not_of(' ');
    if (!all_digits(number.substr(first)) || digits_value(number.substr(first)) == 0) {
      return std::nullopt;
    }
    Designation d;
    d.kind = Designation::Kind::comet_numbered;
    d.number = digits_value(number.substr(first));
    d.orbit_type = type;
    auto fragment = numbered_comet_fragment(provisional);
    if (!fragment) return std::nullopt;
    d.fragment = std::move(*fragment);
    return d;
  }
  auto d = unpack_provisional(provisional, true);
  if (d) d->orbit_type = type;
  return d;
}

namespace {

// A letter that mpeph would read as a survey code in column 5 (P, S, T) is
// written in lower case there.
char fifth_letter(char c) { return c == 'P' || c == 'S' || c == 'T' ? lower(c) : c; }

// The reverse of unpack_year: 2024 / 100 - 10 = 10, which is K.
char century_letter(int year) {
  return static_cast<char>('A' + (year / kYearsPerCentury - kCenturyLetterBase));
}

std::string fixed_number(int v, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Century letter and the two digits of the year: "K24".
std::string century_and_year(int year) { return century_letter(year) + two_digits(year); }

// The flag is true only for the plain five digits. 100345 becomes "A0345"; beyond the letters only
// the last four digits remain, so different numbers can share a label.
HeadingLabel number_label(const Designation& d) {
  if (d.number <= kMaxPackedNumber) return {fixed_number(d.number, "%05d"), true};
  if (d.number <= kLastLetterNumber) {
    const int lead = d.number / 10000;
    const char c = static_cast<char>(lead < kLowerLetterBase ? 'A' + (lead - kUpperLetterBase)
                                                             : 'a' + (lead - kLowerLetterBase));
    std::string label(1, c);
    label += fixed_number(d.number % 10000, "%04d");
    return {label, false};
  }
  std::string label = "#";
  label += fixed_number(d.number % kLabelNumberDigits, "%04d");
  return {label, false};
}

// 1989 AB1 becomes "89AB1" with the flag true. A year or cycle outside the packed range loses its
// cycle: 2004 MN4 becomes "K04MN" with the flag false.
HeadingLabel provisional_label(const Designation& d) {
  const bool packed_year = d.year >= kFirstPackedYear && d.year <= kLastPackedYear;
  if (packed_year && d.cycle <= kMaxPackedCycle) {
    return {two_digits(d.year) + d.half_month + d.second_letter + cycle_character(d.cycle), true};
  }
  return {century_and_year(d.year) + d.half_month + fifth_letter(d.second_letter), false};
}

HeadingLabel survey_label(const Designation& d) {
  // mpeph shows survey code P as P-L, S as T-2 and T as T-3; T-1 has no code.
  const char code = d.survey == "P-L"   ? 'P'
                    : d.survey == "T-2" ? 'S'
                    : d.survey == "T-3" ? 'T'
                                        : 't';
  // A number below 1000 is padded with zeros and not faithful: 345 P-L gives "0345P".
  const bool faithful = code != 't' && d.number >= kFirstPackedSurveyNumber;
  return {fixed_number(d.number % (kLastPackedSurveyNumber + 1), "%04d") + code, faithful};
}

// Each form fills five columns: 1P gives "  1P ", 73P-B gives " 73Pb", and 1234P would give
// "1234p".
HeadingLabel comet_numbered_label(const Designation& d) {
  if (d.number <= kMaxPackedCometNumber) {
    // Two letters of a fragment take the orbit type's column.
    std::string label = fixed_number(d.number, "%3d");
    if (d.fragment.size() < kMostFragmentLetters) label += d.orbit_type;
    for (char c : d.fragment) label += lower(c);
    if (d.fragment.empty()) label += ' ';
    return {label, d.fragment.empty()};
  }
  return {fixed_number(d.number % (kLastPackedSurveyNumber + 1), "%04d") + lower(d.orbit_type),
          false};
}

HeadingLabel comet_provisional_label(const Designation& d) {
  const bool packed_year = d.year >= kFirstPackedYear && d.year <= kLastPackedYear;
  // C/1995 O1 becomes "95O1 ", without its orbit type. Other comets lead with the type and drop
  // any fragment: C/2023 A3 gives "C23A3", and an order number above 9 shows as "+".
  if (packed_year && d.second_letter == ' ' && d.fragment.empty() && d.number >= 1 &&
      d.number <= kMaxPackedCometOrder) {
    return {two_digits(d.year) + d.half_month + static_cast<char>('0' + d.number) + ' ', false};
  }
  const char last = d.second_letter != ' '             ? fifth_letter(d.second_letter)
                    : d.number <= kMaxPackedCometOrder ? static_cast<char>('0' + d.number)
                                                       : '+';
  return {d.orbit_type + two_digits(d.year) + d.half_month + last, false};
}

}  // namespace

HeadingLabel heading_label(const Designation& d) {
  using Kind = Designation::Kind;
  switch (d.kind) {
    case Kind::numbered:
      return number_label(d);
    case Kind::provisional:
      return provisional_label(d);
    case Kind::survey:
      return survey_label(d);
    case Kind::comet_numbered:
      return comet_numbered_label(d);
    case Kind::comet_provisional:
      return comet_provisional_label(d);
  }
  return {};
}

// names_object compares this text with the wanted name when a line has no readable field, so a
// change in its spacing or punctuation changes which objects are found.
std::string readable_designation(const Designation& d) {
  using Kind = Designation::Kind;
  const auto cycle_text = [&] { return d.cycle == 0 ? std::string() : std::to_string(d.cycle); };
  switch (d.kind) {
    case Kind::numbered:
      return std::to_string(d.number);
    case Kind::provisional:
      return std::to_string(d.year) + ' ' + d.half_month + d.second_letter + cycle_text();
    case Kind::survey:
      return std::to_string(d.number) + ' ' + d.survey;
    case Kind::comet_numbered:
      return std::to_string(d.number) + d.orbit_type + fragment_suffix(d);
    case Kind::comet_provisional: {
      // Starting from a string matters: adding the type to '/' directly would be integer addition.
      std::string s =
          std::string(1, d.orbit_type) + '/' + std::to_string(d.year) + ' ' + d.half_month;
      if (d.second_letter != ' ') return s + d.second_letter + cycle_text();
      return s + std::to_string(d.number) + fragment_suffix(d);
    }
  }
  return {};
}

// Blanks are removed only when the name exceeds nine characters: "1989 AB123" fits as "1989AB123"
// and does not count as shortened. "C/1995 O1-B" is still ten characters without its blank, so it
// is cut to "C/1995O1-" and flagged.
ElsName els_name(const Designation& d) {
  std::string name = readable_designation(d);
  if (name.size() > kNameLength) {
    std::erase(name, ' ');
  }
  ElsName result;
  if (name.size() > kNameLength) {
    name.resize(kNameLength);
    result.shortened = true;
  }
  name.resize(kNameLength, ' ');
  result.name = name;
  return result;
}

}  // namespace mpeph::catalogue
