// Conversion of a whole input (a file as published, or lines picked from
// one) into ELS.IN lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/catalogue_file.h"
#include "els/convert.h"

namespace mpeph::els {

// A supplier of input bytes: fills up to `size` bytes, returns how many (0 at
// the end of the input).
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  virtual std::size_t read(char* data, std::size_t size) = 0;
  // Whether the input ended because a read failed (not at its end): the
  // caller then tells why.
  virtual bool failed() const { return false; }
};

// Text for a message, its bytes outside printable ASCII shown as \xHH.
std::string shown(std::string_view text);

// Where the conversion goes: each ELS.IN line (without its line end) and
// each message (one line of text without "mpeph-els: " and line end).
class ConversionOutput {
 public:
  virtual ~ConversionOutput() = default;
  virtual void line(std::string_view text) = 0;
  virtual void message(std::string_view text) = 0;
  // Whether the lines can no longer be written (standard output failed):
  // the conversion then stops.
  virtual bool failed() const { return false; }
};

// The most columns of an input line that are looked at (an MPCORB.DAT
// record has 202); whatever follows on the line is passed over unread.
inline constexpr std::size_t kMaxInputColumns = catalogue::kCatalogueColumns;

struct StreamSummary {
  long lines_written = 0;
  long lines_skipped = 0;      // lines with an error
  bool output_failed = false;  // stopped because the output failed
  bool ok() const { return lines_written > 0 && lines_skipped == 0 && !output_failed; }
};

// Converts every line of the input.  Blank lines are passed over, and so is
// a text header ended by a line of dashes before the first record (as
// MPCORB.DAT has one, of any length), without a message.  Lines end with
// LF, CR LF or CR; a byte-order mark at the start is passed over; a Ctrl-Z
// ends the input (anything but blanks after it is reported).  Bytes outside
// printable ASCII are shown as \xHH in messages.  The conversion stops at
// the first line after which the output has failed.  A line with an error gets a
// message with its number and is skipped; the others are converted.  An
// input without any record is reported.
StreamSummary convert_stream(ByteInput& input, ConversionOutput& output,
                             const ConvertOptions& options);

}  // namespace mpeph::els
