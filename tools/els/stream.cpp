#include "els/stream.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fields/format.h"

namespace mpeph::els {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;
// Messages of the lines before the first record are held back (a header
// may follow them): at most this many.
constexpr std::size_t kHeldMessages = 200;

// Delivers the input line by line, each cut to kMaxInputColumns (the rest of
// a longer line is read and dropped), without its line end: LF, CR LF or a
// CR alone (a file saved with old Macintosh line ends).  A UTF-8 byte-order
// mark at the start of the input is passed over; a Ctrl-Z ends the input as
// it ends a DOS text file, and whether anything but blanks and line ends
// follows it is told by after_end_of_file().
class LineReader {
 public:
  explicit LineReader(ByteInput& input) : input_(input) {}

  bool next(std::string& line) {
    line.clear();
    bool any = false;
    for (std::size_t taken = 0;; ++taken) {
      if (const std::size_t plain = take_plain_bytes(line, fields::kMaxLineBytes - taken)) {
        any = true;
        taken += plain;
      }
      const int c = next_byte();
      if (c == kNoByte) break;
      if (taken == fields::kMaxLineBytes) {
        // An endless line (/dev/zero): the input is read no further.
        line_without_end_ = lines_ended_ + 1;
        ended_ = true;
        return false;
      }
      if (after_cr_ && c == '\n') {
        after_cr_ = false;
        continue;
      }
      after_cr_ = c == '\r';
      any = true;
      if (c == '\n' || c == '\r') {
        ++lines_ended_;
        return true;
      }
      if (line.size() < kMaxInputColumns + 1) line.push_back(static_cast<char>(c));
    }
    return any;
  }

  bool after_end_of_file() const { return after_end_of_file_; }
  // The line that ran past fields::kMaxLineBytes without ending (from 1), or 0.
  long line_without_end() const { return line_without_end_; }
  // The line the Ctrl-Z stands on, from 1.
  long end_of_file_line() const { return end_of_file_line_; }

 private:
  static constexpr int kNoByte = -1;

  // The bytes of the block from here up to the next line end or Ctrl-Z, at
  // most `room`, taken at once (the line keeps what its length allows);
  // the start of the input and bytes held back go byte by byte.
  std::size_t take_plain_bytes(std::string& line, std::size_t room) {
    if (first_ || !held_.empty() || ended_) return 0;
    const std::size_t stop = pos_ + std::min(size_ - pos_, room);
    std::size_t end = pos_;
    while (end < stop && block_[end] != '\n' && block_[end] != '\r' && block_[end] != kEndOfFile) {
      ++end;
    }
    const std::size_t taken = end - pos_;
    if (taken == 0) return 0;
    const std::size_t kept = std::min(line.size(), kMaxInputColumns + 1);
    line.append(block_.data() + pos_, std::min(kMaxInputColumns + 1 - kept, taken));
    pos_ = end;
    after_cr_ = false;
    return taken;
  }

  bool fill() {
    size_ = input_.read(block_.data(), block_.size());
    pos_ = 0;
    return size_ > 0;
  }

  int next_byte() {
    if (ended_) return kNoByte;
    if (first_) skip_byte_order_mark();
    const int c = raw_byte();
    if (c == kEndOfFile) {
      end_of_file_line_ = lines_ended_ + 1;
      look_past_end_of_file();
      ended_ = true;
      return kNoByte;
    }
    if (c == kNoByte) ended_ = true;
    return c;
  }

  int raw_byte() {
    if (!held_.empty()) {
      const auto c = static_cast<unsigned char>(held_.front());
      held_.erase(0, 1);
      return c;
    }
    return block_byte();
  }

  int block_byte() {
    if (pos_ == size_ && !fill()) return kNoByte;
    return static_cast<unsigned char>(block_[pos_++]);
  }

  // The mark's bytes are dropped; bytes that only start like it are held
  // back to be read as text.
  void skip_byte_order_mark() {
    first_ = false;
    for (const char m : kByteOrderMark) {
      const int c = block_byte();
      if (c == kNoByte) break;
      held_.push_back(static_cast<char>(c));
      if (static_cast<char>(c) != m) return;
    }
    if (held_ == kByteOrderMark) held_.clear();
  }

  void look_past_end_of_file() {
    held_.clear();
    for (;;) {
      for (; pos_ < size_; ++pos_) {
        if (!is_space(block_[pos_])) {
          after_end_of_file_ = true;
          return;
        }
      }
      if (!fill()) return;
    }
  }

  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  static constexpr char kEndOfFile = '\x1a';
  static constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

  ByteInput& input_;
  std::array<char, kBlockSize> block_{};
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
  std::string held_;  // bytes read ahead, to be delivered first
  bool first_ = true;
  bool after_cr_ = false;
  bool ended_ = false;
  bool after_end_of_file_ = false;
  long lines_ended_ = 0;
  long end_of_file_line_ = 0;
  long line_without_end_ = 0;
};

// The messages of the lines before the first record, held back until a
// record or the end of the input shows that no header (ended by a line of
// dashes) follows them.  Past kHeldMessages only their count is kept.
class HeldMessages {
 public:
  void add(std::string message) {
    if (messages_.size() < kHeldMessages) messages_.push_back(std::move(message));
    ++count_;
  }
  void drop() {
    messages_.clear();
    count_ = 0;
  }
  // Writes them; returns how many lines they stand for.
  long release(ConversionOutput& output) {
    for (const std::string& m : messages_) output.message(m);
    if (count_ > static_cast<long>(messages_.size())) {
      output.message("and " + std::to_string(count_ - static_cast<long>(messages_.size())) +
                     " more lines before the first record skipped");
    }
    const long released = count_;
    drop();
    return released;
  }

 private:
  std::vector<std::string> messages_;
  long count_ = 0;
};

// A conversion on its way through the input: what has been written and
// skipped, and the messages held back until the first record shows whether
// the lines before it were a file's header.
struct StreamRun {
  explicit StreamRun(ConversionOutput& out) : output(out) {}

  ConversionOutput& output;
  StreamSummary summary;
  HeldMessages held;
  bool before_first_record = true;

  void release_held() {
    summary.lines_skipped += held.release(output);
    before_first_record = false;
  }

  // A line skipped with its message (held while no record came yet).
  void skip(std::string message) {
    if (before_first_record) {
      held.add(std::move(message));
      return;
    }
    output.message(message);
    ++summary.lines_skipped;
  }

  // A converted line and its warnings; false when the output failed.
  bool write(const std::string& at, const ConvertedLine& out) {
    if (before_first_record) release_held();
    for (const auto& w : out.warnings) output.message(shown(at + "warning: " + w));
    output.line(out.text);
    ++summary.lines_written;
    if (!output.failed()) return true;
    summary.output_failed = true;
    return false;
  }

  // The end of the input: the held messages, a Ctrl-Z, an input without
  // records (unless reading it failed, which is told on its own).
  void finish(const LineReader& reader, const ByteInput& input) {
    release_held();
    if (reader.line_without_end() != 0) {
      output.message("line " + std::to_string(reader.line_without_end()) +
                     ": no line end in its first " + std::to_string(fields::kMaxLineBytes) +
                     " bytes; the input is read no further (it is not a text file)");
      ++summary.lines_skipped;
    }
    if (reader.after_end_of_file()) {
      output.message("line " + std::to_string(reader.end_of_file_line()) +
                     ": a Ctrl-Z ends the input here; what follows it is not read");
      ++summary.lines_skipped;
    }
    if (summary.lines_written == 0 && !input.failed() && reader.line_without_end() == 0) {
      output.message("no element record in the input: nothing written");
    }
  }
};

}  // namespace

// Bytes outside printable ASCII are shown in messages as \xHH: what was
// seen, and nothing a terminal would take as a control (C0, DEL, C1) or
// not show at all (a byte-order mark).
std::string shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    }
  }
  return out;
}

StreamSummary convert_stream(ByteInput& input, ConversionOutput& output,
                             const ConvertOptions& options) {
  StreamRun run(output);
  SunPlaces suns;
  LineReader reader(input);
  std::string line;
  for (long number = 1; reader.next(line); ++number) {
    if (catalogue::is_blank_line(line)) continue;
    if (run.before_first_record && catalogue::is_header_end(line)) {
      // The header of a published file: nothing before it was a record.
      run.held.drop();
      run.before_first_record = false;
      continue;
    }
    // A line longer than a record can be is cut: its extra columns are not read.
    if (line.size() > kMaxInputColumns) line.resize(kMaxInputColumns);
    const auto result = convert_mpc_line(line, options, &suns);
    const std::string at = "line " + std::to_string(number) + ": ";
    if (const auto* e = std::get_if<FieldError>(&result)) {
      run.skip(shown(at + e->field + ": " + e->reason + "; line skipped"));
      continue;
    }
    if (!run.write(at, std::get<ConvertedLine>(result))) return run.summary;
  }
  run.finish(reader, input);
  return run.summary;
}

}  // namespace mpeph::els
