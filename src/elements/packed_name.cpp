#include "elements/packed_name.h"

#include <array>
#include <cstddef>

#include "elements/element_layouts.h"

namespace mpeph::elements {
namespace {

constexpr std::size_t kSurveyNumberDigits = 3;  // columns 2 to 4 of a survey designation

// Fixed pieces of the name.
constexpr std::string_view kFirstSurveySuffix = "-L";
constexpr std::string_view kSecondSurveySuffix = "-2";
constexpr std::string_view kThirdSurveySuffix = "-3";
constexpr std::string_view kCenturyDigits = "19";
constexpr std::string_view kEarlyPrefix = "A9";
constexpr std::string_view kYearThreshold = "25";
constexpr std::string_view kSurveyNumberLimit = "99";

// Survey codes in column 5, and the survey letter shown for them.
constexpr unsigned char kFirstSurveyCode = 'P';
constexpr unsigned char kSecondSurveyCode = 'S';
constexpr unsigned char kThirdSurveyCode = 'T';
constexpr char kFirstSurveyLetter = 'P';
constexpr char kLaterSurveyLetter = 'T';

// The thousands letters of a survey designation and the digits they stand for.
struct ThousandsLetter {
  unsigned char letter;
  char digit;
};
constexpr std::array<ThousandsLetter, 8> kFirstSurveyThousands = {{{'B', '2'},
                                                                   {'C', '3'},
                                                                   {'D', '4'},
                                                                   {'E', '5'},
                                                                   {'F', '6'},
                                                                   {'G', '7'},
                                                                   {'H', '8'},
                                                                   {'I', '9'}}};
constexpr std::array<ThousandsLetter, 5> kSecondSurveyThousands = {
    {{'U', '1'}, {'V', '2'}, {'W', '3'}, {'X', '4'}, {'Y', '5'}}};
constexpr std::array<ThousandsLetter, 5> kThirdSurveyThousands = {
    {{'a', '1'}, {'b', '2'}, {'c', '3'}, {'d', '4'}, {'e', '5'}}};

// Cycle counts of a provisional designation: A is 10, a is 36.
constexpr int kFirstUpperCycle = 10;
constexpr int kFirstLowerCycle = 36;
constexpr int kDecimalBase = 10;

// Byte-code comparison of two two-character texts, left to right: <0, 0, >0.
int compare_pair(unsigned char first, unsigned char second, std::string_view text) {
  const auto t0 = static_cast<unsigned char>(text[0]);
  const auto t1 = static_cast<unsigned char>(text[1]);
  if (first != t0) return first < t0 ? -1 : 1;
  if (second != t1) return second < t1 ? -1 : 1;
  return 0;
}

template <std::size_t N>
char thousands_digit(unsigned char c, const std::array<ThousandsLetter, N>& row) {
  for (const ThousandsLetter& entry : row) {
    if (entry.letter == c) return entry.digit;
  }
  return static_cast<char>(c);
}

// The two-character cycle text of the fifth character of a provisional
// designation; a character outside the table gives two characters of code 0.
std::string cycle_text(unsigned char c) {
  if (c == ' ') return "  ";
  if (c >= '1' && c <= '9') return std::string{static_cast<char>(c), ' '};
  int count = -1;
  if (c >= 'A' && c <= 'Z') count = kFirstUpperCycle + (c - 'A');
  if (c >= 'a' && c <= 'z') count = kFirstLowerCycle + (c - 'a');
  if (count < 0) return std::string(2, '\0');
  return std::string{static_cast<char>('0' + count / kDecimalBase),
                     static_cast<char>('0' + count % kDecimalBase)};
}

// name = c1' c2 c3 c4, a blank, the survey letter, the suffix, a blank.
std::string survey_name(const std::string& packed, char thousands, char letter,
                        std::string_view suffix) {
  std::string name;
  name += thousands;
  name.append(packed, 1, kSurveyNumberDigits);
  name += ' ';
  name += letter;
  name += suffix;
  name += ' ';
  return name;
}

}  // namespace

std::string decode_packed_field(std::string_view packed) {
  std::string field(packed.substr(0, kPackedFieldLength));
  field.resize(kPackedFieldLength, ' ');
  const auto c1 = static_cast<unsigned char>(field[0]);
  const auto c2 = static_cast<unsigned char>(field[1]);
  const auto c3 = static_cast<unsigned char>(field[2]);
  const auto c4 = static_cast<unsigned char>(field[3]);
  const auto c5 = static_cast<unsigned char>(field[4]);
  const bool survey_number = compare_pair(c3, c4, kSurveyNumberLimit) <= 0;

  if (c5 == kFirstSurveyCode && survey_number) {
    return survey_name(field, thousands_digit(c1, kFirstSurveyThousands), kFirstSurveyLetter,
                       kFirstSurveySuffix);
  }
  if (c5 == kSecondSurveyCode && survey_number) {
    return survey_name(field, thousands_digit(c1, kSecondSurveyThousands), kLaterSurveyLetter,
                       kSecondSurveySuffix);
  }
  if (c5 == kThirdSurveyCode && survey_number) {
    return survey_name(field, thousands_digit(c1, kThirdSurveyThousands), kLaterSurveyLetter,
                       kThirdSurveySuffix);
  }
  if (c3 <= '9') {  // a permanent number
    field.resize(kNameLength, ' ');
    return field;
  }
  const std::string year = field.substr(0, 2);
  const std::string letters = field.substr(2, 2);
  if (compare_pair(c1, c2, kYearThreshold) < 0) {
    return std::string(kEarlyPrefix) + year + ' ' + letters + "  ";
  }
  return std::string(kCenturyDigits) + year + ' ' + letters + cycle_text(c5);
}

}  // namespace mpeph::elements
