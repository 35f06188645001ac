#include "driver/dialogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "ends/explain.h"
#include "fields/format.h"
#include "time/calendar.h"

namespace mpeph::driver {

namespace {

using fields::InItem;
using fields::OutItem;

constexpr std::string_view kDatePrompt = "Enter initial and final dates (return for default)";
constexpr std::string_view kDateTemplate = "YYYY MM DD.DDDDD";
constexpr std::string_view kStepPrompt = "Enter step (return for default = 10.0 days)";
constexpr std::string_view kStepTemplate = "XX.XXXXX";

constexpr std::int32_t kLastDefaultYear = 0;  // a year of this or less selects the defaults
constexpr std::int32_t kFirstDefaultYearAbove = 3000;  // and so does this or more
constexpr std::size_t kValueTextLength = 8;

constexpr char kPoint = '.';

// The answers as the console delivers them: a date's year, month and the
// three cells of its day; the three cells of a step; the day or step
// rebuilt from its cells.
constexpr fields::FormatLiteral kDateAnswerFormat{" (I4,I3,1X,A2,A1,A5)\r"};
constexpr fields::FormatLiteral kValueCellsFormat{" (A2,A1,A5)\r"};
constexpr fields::FormatLiteral kValueFormat{" (F8.5)\r"};

// The items of the date answer, in the order of its format.
enum DateItem : std::size_t { kYear, kMonth, kDayDigits, kDayPoint, kDayFraction };
// The items of the step answer.
enum StepItem : std::size_t { kStepDigits, kStepPoint, kStepFraction };

// One of the three answers, as the lines on standard error name it.
struct Answer {
  std::string_view name;  // "the initial date"
  std::string_view template_text;
  const fields::FormatText& format;
};

Answer initial_answer() {
  return {"the initial date", kDateTemplate, fields::format_of<kDateAnswerFormat>()};
}
Answer final_answer() {
  return {"the final date", kDateTemplate, fields::format_of<kDateAnswerFormat>()};
}
Answer step_answer() { return {"the step", kStepTemplate, fields::format_of<kValueCellsFormat>()}; }

// The three character cells of a day or step answer.
struct ValueCells {
  std::string digits = std::string(2, ' ');
  std::string point = ".";
  std::string fraction = std::string(5, ' ');
};

// Rebuilds the 8-character text of the cells, its point always in column 3,
// and reads it back as one number.
std::optional<double> value_of(ValueCells cells) {
  cells.point[0] = kPoint;  // whatever stands in the point column is taken as the point
  std::array<char, kValueTextLength> text{};
  const std::array<OutItem, 3> out = {OutItem::of(cells.digits), OutItem::of(cells.point),
                                      OutItem::of(cells.fraction)};
  if (!fields::write_internal(text, fields::format_of<kValueCellsFormat>(), out).ok())
    return std::nullopt;
  double value = 0.0;
  const std::array<InItem, 1> in = {InItem::of(value)};
  if (!fields::read_internal(std::string_view(text.data(), text.size()),
                             fields::format_of<kValueFormat>(), in)
           .ok()) {
    return std::nullopt;
  }
  return value;
}

// --- The words of the notes and of the rejections ---------------------------

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// "columns 9-10" of an item of the answer's format; "columns 9-16" from the
// first column of one item to the last of another.
std::string columns_words(const Answer& answer, std::size_t first_item, std::size_t last_item) {
  const fields::ItemColumns first = fields::item_columns(answer.format, first_item);
  const fields::ItemColumns last = fields::item_columns(answer.format, last_item);
  const std::size_t end = last.first + last.width - 1;
  if (first.first == end) return "column " + fields::integer_words(static_cast<std::int32_t>(end));
  return "columns " + fields::integer_words(static_cast<std::int32_t>(first.first)) + "-" +
         fields::integer_words(static_cast<std::int32_t>(end));
}

// The characters an item of the answer's format reads.  For a number read
// from the answer (I), the line ends where the answer does; a text cell (A)
// is filled up with blanks.
std::string item_text(const Answer& answer, std::string_view line, std::size_t item, bool filled) {
  const fields::ItemColumns at = fields::item_columns(answer.format, item);
  std::string text =
      at.first - 1 < line.size() ? std::string(line.substr(at.first - 1, at.width)) : std::string();
  if (filled) text.resize(at.width, ' ');
  return text;
}

// How a field reads when a blank stands after one of its characters: the
// blanks before the first character are dropped, the others count as zeros
// ("1 " reads as 10).  Nothing when no such blank stands in it.  With
// `inner_only` the blanks that end the field are dropped too (the decimals
// of a day: "5  " is .5), and only those between characters count.
std::optional<std::string> blank_reading(std::string_view text, bool inner_only) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t end = text.size();
  if (inner_only) end = text.find_last_not_of(" \t") + 1;
  std::string read(text.substr(first, end - first));
  std::string looks;  // the characters without the blanks
  for (char& c : read) {
    if (is_blank(c)) {
      c = '0';
    } else {
      looks.push_back(c);
    }
  }
  if (inner_only) return read == looks ? std::nullopt : std::optional<std::string>("." + read);
  // Zeros before the first digit say nothing ("0 " reads as it looks).
  const auto without_leading_zeros = [](std::string& digits) {
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  };
  without_leading_zeros(read);
  without_leading_zeros(looks);
  if (read == looks) return std::nullopt;
  return read;
}

constexpr std::string_view kBlankIsZero = ": a blank inside a field counts as a zero";

// The note for a field of an answer in which a blank counts as a zero.
void note_blanks(const ErrorLines& notes, const Answer& answer, std::string_view line,
                 std::string_view field, std::size_t item, std::string_view text, bool inner_only) {
  const std::optional<std::string> read = blank_reading(text, inner_only);
  if (!read) return;
  notes.line("note: in " + std::string(answer.name) + " " + ends::quoted(line) + ", the " +
             std::string(field) + " (" + columns_words(answer, item, item) + ") " +
             ends::quoted(text) + " reads as " + *read + std::string(kBlankIsZero) +
             "; type it right-aligned (" + std::string(answer.template_text) + ")");
}

// The notes on the cells of a day or a step that reads as `value`: blanks
// inside the whole part or between the decimals, and a point column that
// holds another character.
void note_value_cells(const ErrorLines& notes, const Answer& answer, std::string_view line,
                      std::string_view value_name, std::size_t first_item, const ValueCells& cells,
                      double value) {
  note_blanks(notes, answer, line, "whole part of the " + std::string(value_name), first_item,
              cells.digits, false);
  note_blanks(notes, answer, line, "decimals of the " + std::string(value_name), first_item + 2,
              cells.fraction, true);
  const bool decimals_typed = cells.fraction.find_first_not_of(' ') != std::string::npos;
  if (cells.point[0] != kPoint && (decimals_typed || !is_blank(cells.point[0]))) {
    notes.line("note: in " + std::string(answer.name) + " " + ends::quoted(line) + ", " +
               columns_words(answer, first_item + 1, first_item + 1) + " holds " +
               ends::quoted(cells.point) + ", which is taken as the decimal point: the " +
               std::string(value_name) + " reads as " + fields::decimal_words(value) + " (" +
               std::string(answer.template_text) + ")");
  }
}

// The date a day past its month's end runs on to, as the calendar counts it.
void note_carried_day(const ErrorLines& notes, const Answer& answer, std::int32_t year,
                      std::int32_t month, double day) {
  std::int32_t y = year;
  std::int32_t m = month;
  double d = day;
  while (d >= time::days_in_month(y, m) + 1.0) {
    d -= time::days_in_month(y, m);
    if (++m > time::kMonthsPerYear) {
      m = 1;
      ++y;
    }
  }
  if (m != month || y != year) {
    notes.line("note: " + std::string(answer.name) + " " + date_words(year, month, day) +
               " is read as " + date_words(y, m, d) +
               ": a day past the month's end runs on into the next month");
    return;
  }
  // The days the calendar reform left out are counted on in the Julian
  // calendar: the table shows them ten days later.
  if (time::dropped_at_reform(year, month, day)) {
    notes.line("note: " + std::string(answer.name) + " " + date_words(year, month, day) +
               " is one of the days the Gregorian reform left out (1582 October 5 to 14): it "
               "is counted on in the Julian calendar, as " +
               date_words(year, month, day + time::kReformDays));
  }
}

// A rejected answer: what was typed, which field, and why.
ends::Cause rejected(const Answer& answer, std::string_view line, const std::string& why) {
  return ends::Cause::of(std::string(answer.name) + " " + ends::quoted(line) + ": " + why + " (" +
                         std::string(answer.template_text) + ")");
}

// The reason of a read of an answer that failed.
ends::Cause failed_read(const units::Console& console, const Answer& answer,
                        const fields::FieldStatus& status) {
  const std::string name(answer.name);
  if (status.kind == fields::FieldStatus::Kind::end_of_file) {
    return ends::Cause::of("the console input ended before " + name + " was answered");
  }
  if (status.code == units::kNoDataCode) {
    return ends::Cause::system("cannot read " + name + " from standard input",
                               console.input_error());
  }
  if (status.code == units::kAnswerTooLongCode) {
    return ends::Cause::of(
        "the answer for " + name + " is longer than " +
        fields::integer_words(static_cast<std::int32_t>(units::kMaxAnswerLength)) + " characters");
  }
  const std::size_t item = status.item < 0 ? 0 : static_cast<std::size_t>(status.item);
  const std::string field = item == kYear ? "year" : "month";
  return rejected(answer, console.last_answer(),
                  "the " + field + " (" + columns_words(answer, item, item) + ") " +
                      ends::quoted(item_text(answer, console.last_answer(), item, false)) +
                      " is not a whole number");
}

// The reason for a day or step whose cells do not make a number.
std::string not_a_number(const Answer& answer, std::string_view value_name, std::size_t first_item,
                         const ValueCells& cells) {
  const std::string columns = columns_words(answer, first_item, first_item + 2);
  std::string why = value_name == "step"
                        ? columns + " are not a number"
                        : "the " + std::string(value_name) + " (" + columns + ") is not a number";
  if ((cells.digits + cells.fraction).find(kPoint) != std::string::npos) {
    why +=
        "; the decimal point belongs in " + columns_words(answer, first_item + 1, first_item + 1);
  }
  return why;
}

// --- The answers -------------------------------------------------------------

enum class DateAnswer { date, defaults, rejected };

struct DateReply {
  DateAnswer kind = DateAnswer::rejected;
  double jd = 0.0;
  std::string typed;
  ends::Cause why;
};

DateReply reject_date(ends::Cause why) { return {DateAnswer::rejected, 0.0, {}, std::move(why)}; }

DateReply read_date(units::Console& console, const Answer& answer, const ErrorLines& notes) {
  std::int32_t year = 0;
  std::int32_t month = 0;
  ValueCells cells;
  const std::array<InItem, 5> items = {InItem::of(year), InItem::of(month),
                                       InItem::of(cells.digits), InItem::of(cells.point),
                                       InItem::of(cells.fraction)};
  const fields::FieldStatus status =
      fields::read_fields(console, fields::format_of<kDateAnswerFormat>(), items);
  if (!status.ok()) return reject_date(failed_read(console, answer, status));
  const std::string line(console.last_answer());
  note_blanks(notes, answer, line, "year", kYear, item_text(answer, line, kYear, false), false);
  if (year <= kLastDefaultYear || year >= kFirstDefaultYearAbove) {
    if (line.find_first_not_of(" \t") != std::string::npos) {
      notes.line("note: in " + std::string(answer.name) + " " + ends::quoted(line) + ", the year " +
                 fields::integer_words(year) +
                 " is outside 1 to 2999, which selects the default dates");
    }
    return {DateAnswer::defaults, 0.0, {}, {}};
  }
  note_blanks(notes, answer, line, "month", kMonth, item_text(answer, line, kMonth, false), false);
  if (month < 1 || month > time::kMonthsPerYear) {
    return reject_date(rejected(answer, line,
                                "the month (" + columns_words(answer, kMonth, kMonth) +
                                    ") reads as " + fields::integer_words(month) +
                                    ", outside 1 to 12"));
  }
  const std::optional<double> day = value_of(cells);
  if (!day) {
    return reject_date(rejected(answer, line, not_a_number(answer, "day", kDayDigits, cells)));
  }
  note_value_cells(notes, answer, line, "day", kDayDigits, cells, *day);
  if (*day < time::kFirstDay || !(*day < time::kDayLimit)) {
    return reject_date(rejected(answer, line,
                                "the day (" + columns_words(answer, kDayDigits, kDayFraction) +
                                    ") reads as " + fields::decimal_words(*day) +
                                    ", outside 1.0 to 31.99999"));
  }
  note_carried_day(notes, answer, year, month, *day);
  return {DateAnswer::date, time::calendar_to_jd(year, month, *day), line, {}};
}

struct StepReply {
  std::optional<double> step;
  ends::Cause why;
};

StepReply read_step(units::Console& console, const ErrorLines& notes) {
  const Answer answer = step_answer();
  ValueCells cells;
  const std::array<InItem, 3> items = {InItem::of(cells.digits), InItem::of(cells.point),
                                       InItem::of(cells.fraction)};
  const fields::FieldStatus status =
      fields::read_fields(console, fields::format_of<kValueCellsFormat>(), items);
  if (!status.ok()) return {std::nullopt, failed_read(console, answer, status)};
  const std::string line(console.last_answer());
  const std::optional<double> step = value_of(cells);
  if (!step) {
    return {std::nullopt, rejected(answer, line, not_a_number(answer, "step", kStepDigits, cells))};
  }
  note_value_cells(notes, answer, line, "step", kStepDigits, cells, *step);
  if (*step > 0.0) return {*step, {}};
  if (line.find_first_not_of(" \t") != std::string::npos) {
    notes.line("note: the step " + ends::quoted(line) + " reads as " +
               fields::decimal_words(*step) +
               ", which is not above 0 and selects the default step of 10 days");
  }
  return {kDefaultStepDays, {}};
}

}  // namespace

DialogueOutcome ask_dates_and_step(units::Console& console, const ErrorLines& notes) {
  console.write_text(kDatePrompt);
  console.write_text(kDateTemplate);
  TableSpan span{kDefaultStartJd, kDefaultEndJd, kDefaultStepDays};
  const DateReply initial = read_date(console, initial_answer(), notes);
  if (initial.kind == DateAnswer::rejected) return {std::nullopt, initial.why};
  if (initial.kind == DateAnswer::date) {
    const DateReply final_date = read_date(console, final_answer(), notes);
    if (final_date.kind == DateAnswer::rejected) return {std::nullopt, final_date.why};
    if (final_date.kind == DateAnswer::date) {
      if (initial.jd > final_date.jd) {
        return {std::nullopt,
                ends::Cause::of("the initial date " + ends::quoted(initial.typed) +
                                " is after the final date " + ends::quoted(final_date.typed))};
      }
      span.start_jd = initial.jd;
      span.end_jd = final_date.jd;
    } else {
      notes.line("note: the final date selects the default dates, so the initial date " +
                 ends::quoted(initial.typed) + " is not used either");
    }
  }
  console.write_text("");
  console.write_text(kStepPrompt);
  console.write_text(kStepTemplate);
  StepReply step = read_step(console, notes);
  if (!step.step) return {std::nullopt, std::move(step.why)};
  span.step_days = *step.step;
  return {span, {}};
}

}  // namespace mpeph::driver
