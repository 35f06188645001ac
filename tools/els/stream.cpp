#include "els/stream.h"

#include <array>
#include <string>
#include <vector>

namespace mpeph::els {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;
constexpr std::size_t kMinDashes = 10;  // a line of dashes ends a header
// Messages of the lines before the first record are held back (a header
// may follow them): at most this many.
constexpr std::size_t kHeldMessages = 200;

// Delivers the input line by line, each cut to kMaxInputColumns (the rest of
// a longer line is read and dropped), without its line end (LF, CR LF).
class LineReader {
 public:
  explicit LineReader(ByteInput& input) : input_(input) {}

  bool next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (pos_ == size_) {
        size_ = input_.read(block_.data(), block_.size());
        pos_ = 0;
        if (size_ == 0) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          return any;
        }
      }
      any = true;
      while (pos_ < size_) {
        const char c = block_[pos_++];
        if (c == '\n') {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          return true;
        }
        if (line.size() < kMaxInputColumns + 1) line.push_back(c);
      }
    }
  }

 private:
  ByteInput& input_;
  std::array<char, kBlockSize> block_{};
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
};

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

bool is_dash_line(std::string_view line) {
  const auto last = line.find_last_not_of(" \t\r");
  if (last == std::string_view::npos) return false;
  const std::string_view body = line.substr(0, last + 1);
  return body.size() >= kMinDashes && body.find_first_not_of('-') == std::string_view::npos;
}

// Control characters of the input are shown as "?" in messages.
std::string printable(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return text;
}

}  // namespace

StreamSummary convert_stream(ByteInput& input, ConversionOutput& output,
                             const ConvertOptions& options) {
  StreamSummary summary;
  LineReader reader(input);
  std::string line;
  std::vector<std::string> held;  // messages before the first record
  long held_skipped = 0;
  bool before_first_record = true;
  const auto release_held = [&] {
    for (const std::string& m : held) output.message(m);
    summary.lines_skipped += held_skipped;
    held.clear();
    held_skipped = 0;
    before_first_record = false;
  };
  for (long number = 1; reader.next(line); ++number) {
    if (is_blank(line)) continue;
    if (before_first_record && is_dash_line(line)) {
      // The header of a published file: nothing before it was a record.
      held.clear();
      held_skipped = 0;
      before_first_record = false;
      continue;
    }
    // A line longer than a record can be is cut: its extra columns are not read.
    if (line.size() > kMaxInputColumns) line.resize(kMaxInputColumns);
    const auto result = convert_mpc_line(line, options);
    const std::string at = "line " + std::to_string(number) + ": ";
    if (const auto* e = std::get_if<FieldError>(&result)) {
      std::string m = printable(at + e->field + ": " + e->reason + "; line skipped");
      if (before_first_record && held.size() < kHeldMessages) {
        held.push_back(std::move(m));
        ++held_skipped;
      } else {
        if (before_first_record) release_held();
        output.message(m);
        ++summary.lines_skipped;
      }
      continue;
    }
    if (before_first_record) release_held();
    const auto& out = std::get<ConvertedLine>(result);
    for (const auto& w : out.warnings) output.message(at + "warning: " + w);
    output.line(out.text);
    ++summary.lines_written;
  }
  release_held();
  if (summary.lines_written == 0) output.message("no element record in the input: nothing written");
  return summary;
}

}  // namespace mpeph::els
