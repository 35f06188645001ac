// The run's units: ELS.IN (unit 4, read), EPH.OUT (unit 8, written), over
// plain byte streams so that a whole run can be driven from memory in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ends/interrupt.h"
#include "ends/run_end.h"
#include "fields/format.h"

namespace mpeph::units {

// The control characters of the program's files and console: every line the
// program writes ends with a carriage return and a line feed (the form of the
// system the tables were first read on, kept so that EPH.OUT compares byte
// for byte), a line read may end with either or both, and one Ctrl-Z ends
// the data of a file.
inline constexpr int kCarriageReturn = 13;
inline constexpr int kLineFeed = 10;
inline constexpr int kCtrlZ = 26;
inline constexpr std::string_view kLineEnd = "\r\n";

using fields::kMaxLineBytes;

// A destination of bytes.  write returns false when the bytes could not be
// delivered (a full device, a closed pipe).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool write(const char* data, std::size_t size) = 0;
  // After a write that failed: how many of its bytes were delivered all the
  // same (0 when the sink cannot tell).
  virtual std::size_t delivered_before_failure() const { return 0; }
  // Cuts what the destination holds back to its first `length` bytes, where
  // the next write then goes; false when it cannot (a pipe, a device).
  virtual bool cut_back(std::uint64_t /*length*/) { return false; }
  // After a write that failed: the system's reason (an errno value), 0 when
  // there is none to tell.
  virtual int system_error() const { return 0; }
};

// A supplier of bytes.  read returns the number of bytes read, 0 at the end,
// or -1 when the source failed.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::ptrdiff_t read(char* data, std::size_t size) = 0;
  // After a read that failed: the system's reason (an errno value), 0 when
  // there is none to tell.
  virtual int system_error() const { return 0; }
};

// Byte streams over POSIX file descriptors.  A call cut short by a signal
// is resumed, unless a signal asks the run to end (interrupt pending): then
// a read fails, and so does every read from then on, so that no loop over
// the bytes of a source (an endless line of /dev/zero) runs on.  Writes are
// still made once the run ends, to close its units; they give up only on a
// reader that takes nothing for about a second.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd, ends::Interrupt* interrupt = nullptr) : fd_(fd), interrupt_(interrupt) {}
  bool write(const char* data, std::size_t size) override;
  std::size_t delivered_before_failure() const override { return delivered_; }
  // Truncates the file and places the next write at its new end.
  bool cut_back(std::uint64_t length) override;
  int system_error() const override { return error_; }

 private:
  int fd_;
  ends::Interrupt* interrupt_;
  std::size_t delivered_ = 0;
  int error_ = 0;
};

class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd, ends::Interrupt* interrupt = nullptr)
      : fd_(fd), interrupt_(interrupt) {}
  std::ptrdiff_t read(char* data, std::size_t size) override;
  int system_error() const override { return error_; }

 private:
  int fd_;
  ends::Interrupt* interrupt_;
  int error_ = 0;
};

// Byte streams over strings, for tests.
class StringSink final : public ByteSink {
 public:
  bool write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
};

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::ptrdiff_t read(char* data, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// Buffered reading of bytes, one at a time.
class ByteReader {
 public:
  explicit ByteReader(ByteSource& source) : source_(source) {}
  // The next byte (0..255), -1 at the end, -2 when the source failed.
  int get();
  // The next byte without taking it.
  int peek();
  // After -2: the source's reason for failing (an errno value, or 0).
  int system_error() const { return source_.system_error(); }

 private:
  bool fill();
  ByteSource& source_;
  char buffer_[1 << 16];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;
  bool at_end_ = false;
};

// The file-name rule of the units: trailing blanks removed, upper case, an
// optional drive prefix, a name of 1 to 8 characters and an extension of up
// to 3.  Returns the name to open, or nothing when the name breaks the rule.
std::optional<std::string> unit_file_name(std::string_view name);

inline constexpr int kFileNameCode = 1005;
inline constexpr int kCannotCreateCode = 1003;
inline constexpr int kFileNotFoundCode = 1004;
inline constexpr int kNoDataCode = 1298;

// Unit 4: the element file.  A line ends at a carriage return, a carriage
// return and line feed, or a line feed alone; Ctrl-Z or the physical end of
// the file ends the data.  A read takes at most the columns it needs and
// skips the rest of the line without holding it.  A line that runs past
// kMaxLineBytes without ending fails the read (kNoDataCode), and the data
// end there.
class InputUnit final : public fields::RecordSource {
 public:
  InputUnit(ByteSource& source, std::string file_name)
      : reader_(source), file_name_(std::move(file_name)) {}
  fields::FieldStatus next_record(std::size_t max_columns, std::string_view& record) override;
  const std::string& file_name() const { return file_name_; }
  // After a read that failed (kNoDataCode): the system's reason, or 0.
  int system_error() const { return reader_.system_error(); }
  // After a read that failed: whether the line ran past kMaxLineBytes.
  bool line_without_end() const { return line_without_end_; }

 private:
  ByteReader reader_;
  std::string file_name_;
  std::string record_;
  bool data_ended_ = false;
  bool line_without_end_ = false;
};

// The form of the table file's lines: the classic form (each record followed
// by a carriage return and a line feed, one Ctrl-Z at the end), or plain
// lines for programs (a line feed alone, no end mark), as CSV and JSON Lines
// files are read.
enum class LineForm { classic, plain };

// Unit 8: the table file.  Each record is followed by a carriage return and a
// line feed; closing writes one Ctrl-Z (plain lines: a line feed alone, and
// no Ctrl-Z).  Output is buffered in large blocks.
// A device that refuses a block (a full disk, a file-size limit) never keeps
// a torn record: the file is cut back to the end of its last whole record and
// closed with its Ctrl-Z; where the device filled exactly at that byte, one
// more record is cut back to make room for it.  Nothing more is written.
class OutputUnit final : public fields::RecordSink {
 public:
  OutputUnit(ByteSink& sink, std::string file_name, LineForm form = LineForm::classic)
      : sink_(sink), file_name_(std::move(file_name)), form_(form) {}
  fields::FieldStatus deliver(std::string_view record) override;
  // Writes the buffered lines; false when the device refused them.
  bool flush();
  // Writes the final Ctrl-Z and flushes; false when that failed.  Once closed,
  // further records are ignored.
  bool close();
  bool failed() const { return failed_; }
  const std::string& file_name() const { return file_name_; }
  // After a failure: the system's reason (ENOSPC, EFBIG, EIO...), or 0.
  int system_error() const { return sink_.system_error(); }
  // After a failure: the end of the run it makes, the report 1003 with the
  // system's reason.
  ends::RunEnd failure() const;

  // What the file holds after a failure.  Records given: every record
  // delivered, the one whose write failed included (the console shows them
  // all).  Records kept: the whole records the file keeps, and the last of
  // them (empty when it keeps none); whether its Ctrl-Z follows them.  A
  // device that cannot be cut back (a pipe, /dev/full) keeps what reached
  // it: then cut_back_done() is false, and records_kept() counts the whole
  // records that reached it.
  std::uint64_t records_given() const { return records_given_; }
  std::uint64_t records_kept() const { return records_kept_; }
  const std::string& last_record_kept() const { return last_record_kept_; }
  bool ctrl_z_kept() const { return ctrl_z_kept_; }
  bool cut_back_done() const { return cut_back_done_; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  static constexpr std::size_t kPiece = 4096;  // PIPE_BUF on Linux
  void cut_back_after_failure(std::size_t delivered);
  // The text of the buffer's record `index` (from 0), without its line end.
  std::string buffered_record(std::size_t index) const;
  ByteSink& sink_;
  std::string file_name_;
  LineForm form_;
  std::string_view line_end() const { return form_ == LineForm::classic ? kLineEnd : "\n"; }
  std::string buffer_;
  std::vector<std::size_t> record_ends_;  // where each record of the buffer ends
  std::uint64_t flushed_ = 0;             // bytes the sink holds before the buffer
  std::uint64_t last_record_start_ = 0;   // where the sink's last whole record starts
  std::uint64_t records_given_ = 0;
  std::uint64_t records_flushed_ = 0;  // whole records the sink holds before the buffer
  std::uint64_t records_kept_ = 0;
  // The sink's last two whole records, the last one second, for the file's
  // last record after a failure that cuts back into what a flush wrote.
  std::string flushed_tail_[2];
  std::string last_record_kept_;
  bool ctrl_z_kept_ = false;
  bool cut_back_done_ = false;
  bool closed_ = false;
  bool failed_ = false;
};

}  // namespace mpeph::units
