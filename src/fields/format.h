// The fixed-column field engine: a format text is parsed once into a list of
// descriptors (A, I, F, X with repeat counts); records are read from and
// written to plain character strings through it.
//
// The engine never throws and never ends the run: every read and write returns
// a FieldStatus, and the caller (a unit, an internal record, a dialogue read
// with an error branch) decides what a failure means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fields/format_parse.h"

namespace mpeph::fields {

// Codes of field errors (error class 14, "Data format").
inline constexpr int kBadRealText = 1236;           // F text not a number, or overflows
inline constexpr int kFieldTooLong = 1251;          // I collects > 36 chars, F > 40
inline constexpr int kSecondInternalRecord = 1265;  // a second record written to an internal record
inline constexpr int kInternalRecordFull = 1266;    // a write beyond the internal record's length
inline constexpr int kBadIntegerText = 1274;        // I text not an integer or outside 32 bits
inline constexpr int kItemKindMismatch = 1274;      // an item under a descriptor of another kind

// Outcome of a read or write: ok, end of file (external sources only), or a
// field error with its code.  A field error of an item also tells which item
// (counted from 0 in the read's or write's list), so that a message can name
// the field; -1 for a failure that is not one item's.
struct FieldStatus {
  enum class Kind { ok, end_of_file, field_error };
  Kind kind = Kind::ok;
  int code = 0;
  int item = -1;
  constexpr bool ok() const { return kind == Kind::ok; }
  static constexpr FieldStatus success() { return {}; }
  static constexpr FieldStatus end() { return {Kind::end_of_file, 0, -1}; }
  static constexpr FieldStatus error(int c) { return {Kind::field_error, c, -1}; }
};

// A parsed format text such as " (I4,I3,1X,A2,A1,A5)\r" (the rules of the
// text: detail::parse_format in format_parse.h).
class FormatText {
 public:
  // Parses the stored text.  A malformed text throws std::invalid_argument;
  // the program's own texts go through format_of, which rejects a malformed
  // one when it compiles.
  explicit FormatText(std::string_view stored_text);

  const std::vector<Descriptor>& descriptors() const { return descriptors_; }
  // Whether the list holds at least one A, I or F descriptor.
  bool has_data_descriptor() const { return has_data_; }
  // The most columns one record read with this format can consume (A without
  // a width counts as unbounded: npos).  A unit uses it to read no more of a
  // line than a read needs.
  std::size_t record_extent() const { return extent_; }

 private:
  std::vector<Descriptor> descriptors_;
  std::size_t extent_ = 0;
  bool has_data_ = false;
};

// A format text written in the program, checked when the program compiles:
// a literal that is not a valid format text makes the constant expression of
// the check fail, and the build stops at the literal.
template <std::size_t N>
struct FormatLiteral {
  char text[N] = {};
  consteval FormatLiteral(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    detail::parse_format(view(), [](const Descriptor&) {});
  }
  constexpr std::string_view view() const { return std::string_view(text, N - 1); }
};

// The parsed form of one of the program's format texts, parsed once at its
// first use:  write_fields(sink, format_of<" (1X,A9)\r">(), items).
template <FormatLiteral literal>
const FormatText& format_of() {
  static const FormatText parsed(literal.view());
  return parsed;
}

// Destination of one read item.
struct InItem {
  enum class Kind { integer, real, text };
  Kind kind;
  std::int32_t* integer_ptr = nullptr;
  double* real_ptr = nullptr;
  char* text_ptr = nullptr;
  std::size_t text_length = 0;

  static InItem of(std::int32_t& v) { return {Kind::integer, &v, nullptr, nullptr, 0}; }
  static InItem of(double& v) { return {Kind::real, nullptr, &v, nullptr, 0}; }
  // A text item of fixed length: the string's current size.
  static InItem of(std::string& v) { return {Kind::text, nullptr, nullptr, v.data(), v.size()}; }
};

// Value of one written item.
struct OutItem {
  enum class Kind { integer, real, text };
  Kind kind;
  std::int32_t integer = 0;
  double real = 0.0;
  std::string_view text{};

  static OutItem of(std::int32_t v) { return {Kind::integer, v, 0.0, {}}; }
  static OutItem of(double v) { return {Kind::real, 0, v, {}}; }
  static OutItem of(std::string_view v) { return {Kind::text, 0, 0.0, v}; }
};

// The most bytes a read takes from one line of text (ELS.IN, the console,
// the input of mpeph-els): past them without a line end (an endless line:
// /dev/zero, a binary file) the read fails instead of running on.  No line
// of text those files hold comes near it.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

// A supplier of records for read_fields: one line of a unit, or an internal
// record.  next_record delivers the next record (at most max_columns of it are
// needed) or reports end of file or a failure of the unit.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual FieldStatus next_record(std::size_t max_columns, std::string_view& record) = 0;
};

// A receiver of records for write_fields: a unit, or an internal record.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual FieldStatus deliver(std::string_view record) = 0;
  // At most this many characters fit in one record (an internal record's
  // length); appending beyond it is the field error 1266.
  virtual std::size_t capacity() const { return std::string_view::npos; }
  // The engine builds each record here before delivering it; the sink keeps
  // it so that its storage is reused from one write to the next.
  std::string& record_buffer() { return record_buffer_; }

 private:
  std::string record_buffer_;
};

// Reads one record (more only when items remain after the final ")") and
// stores a value in each item, in order.
FieldStatus read_fields(RecordSource& source, const FormatText& format,
                        std::span<const InItem> items);

// Edits the items, in order, into one record and delivers it.
FieldStatus write_fields(RecordSink& sink, const FormatText& format,
                         std::span<const OutItem> items);

// Internal records: a character variable of fixed length.
// Reading: its characters are the record; a read that needs a second record
// fails with kSecondInternalRecord.
FieldStatus read_internal(std::string_view variable, const FormatText& format,
                          std::span<const InItem> items);
// Writing: the variable receives the record, blank-filled to its length.  A
// field that would reach past the length fails with kInternalRecordFull, a
// second record with kSecondInternalRecord; the fields written before the
// failure stay in the variable, blank-filled.
FieldStatus write_internal(std::span<char> variable, const FormatText& format,
                           std::span<const OutItem> items);

// Where the first `items` one-character items of a format made of A1 and nX
// descriptors stand in its record: column[i] (counted from 0) holds item i,
// and `end` is the column after the last of them.  Worked out once from the
// format text, it lets a caller read or write such a record of single
// characters by indexing alone, with exactly the columns that read_internal
// and write_internal would use.  A format with other data descriptors among
// those items, or whose items do not fit in record_length columns, throws
// std::invalid_argument (the program's format texts are constants).
struct CharacterColumns {
  std::vector<std::size_t> column;
  std::size_t end = 0;
};
CharacterColumns character_columns(const FormatText& format, std::size_t items,
                                   std::size_t record_length);

// Where item `item` (counted from 0) stands in the first record of a format:
// its first column (counted from 1) and its width.  A width of 0: the format
// serves no such item in one record, or serves it with A of the item's length.
struct ItemColumns {
  std::size_t first = 0;
  std::size_t width = 0;
};
ItemColumns item_columns(const FormatText& format, std::size_t item);

namespace detail {

// Follows a format's descriptors one by one, counting columns and items,
// and notes where item `item` stands: the one walk of both item_columns.
struct ItemColumnsWalk {
  std::size_t item = 0;
  std::size_t at = 0;
  std::size_t number = 0;
  bool seen = false;
  ItemColumns found{};
  constexpr void operator()(const Descriptor& d) {
    const auto width = static_cast<std::size_t>(d.width);
    if (d.kind == Descriptor::Kind::skip) {
      at += width;
      return;
    }
    for (int r = 0; r < d.repeat; ++r, ++number, at += width) {
      if (number == item && !seen) {
        found = {at + 1, width};
        seen = true;
      }
    }
  }
};

}  // namespace detail

// The same for a format text as written, at compile time: code that depends
// on where a field stands is tied to the text itself.
constexpr ItemColumns item_columns(std::string_view stored_text, std::size_t item) {
  detail::ItemColumnsWalk walk{.item = item};
  detail::parse_format(stored_text, walk);
  return walk.found;
}

// Single-field editors, for records that a format text does not lay out
// whole (the code line of the error report, a field of an element line).
// Appends the Fw.d text of x (w characters) to out.  A value that is not a
// number is written from "*#NAN" ("*#IND" for the indefinite value that
// invalid operations produce, sign bit set and no payload), an infinity from
// "*#INF", cut to w or filled up to w on the right with asterisks.
void edit_real(std::string& out, double x, int width, int decimals);
// Appends the Iw text of v (w characters) to out.
void edit_integer(std::string& out, std::int32_t v, int width);

// Numbers for the words of a message: v as the I edit gives it, without
// blanks ("12", "-3"); x to five decimals at most, without the zeros that
// end them and with the zero before the point ("31.5", "0.25", "0").
std::string integer_words(std::int32_t v);
std::string decimal_words(double x);
// Drops the decimals of an edited number that say nothing: its trailing
// zeros, and the point when no decimal is left.
void drop_empty_decimals(std::string& text);

}  // namespace mpeph::fields
