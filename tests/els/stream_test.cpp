// A whole input as files come: byte-order marks, Ctrl-Z, long headers, any
// line end, bytes a terminal must not receive, an output that fails.
#include "els/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mpeph::els::convert_stream;
using mpeph::els::StreamSummary;

const std::string kIcarus =
    "01566   16.53  0.15 K25BL 153.07893   31.43821   87.95243   22.80320  0.8270057  "
    "0.88054806   1.0780378";
const std::string kDashes(40, '-');

// The input in reads of at most `step` bytes, so that a mark or a line end
// may be cut between two reads.
class SteppedInput final : public mpeph::els::ByteInput {
 public:
  SteppedInput(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
  std::size_t read(char* data, std::size_t size) override {
    const std::size_t n = std::min({size, step_, bytes_.size()});
    std::copy_n(bytes_.data(), n, data);
    bytes_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view bytes_;
  std::size_t step_;
};

// Lines and messages kept; the output fails after `fails_after` lines.
class Collected final : public mpeph::els::ConversionOutput {
 public:
  explicit Collected(std::size_t fails_after = SIZE_MAX) : fails_after_(fails_after) {}
  void line(std::string_view text) override { lines.emplace_back(text); }
  void message(std::string_view text) override { messages.emplace_back(text); }
  bool failed() const override { return lines.size() >= fails_after_; }
  std::vector<std::string> lines;
  std::vector<std::string> messages;

 private:
  std::size_t fails_after_;
};

struct Converted {
  StreamSummary summary;
  Collected out;
};

Converted convert(std::string_view input, std::size_t step = 1 << 16) {
  Converted c;
  SteppedInput in(input, step);
  c.summary = convert_stream(in, c.out, {});
  return c;
}

std::string repeated(const std::string& line, int times, const std::string& end) {
  std::string out;
  for (int k = 0; k < times; ++k) out += line + end;
  return out;
}

std::string header_of(int lines) {
  std::string out;
  for (int k = 0; k < lines; ++k) out += "header text line " + std::to_string(k) + "\n";
  return out + kDashes + "\n";
}

// Files that hold good records in an odd form: every record converted and
// nothing said, whether the input comes in one read or a byte at a time.
TEST(Stream, OddFilesOfGoodRecordsAreReadWhole) {
  const struct {
    const char* what;
    std::string input;
    long records;
  } cases[] = {
      {"UTF-8 byte-order mark", "\xef\xbb\xbf" + kIcarus + "\r\n" + kIcarus + "\r\n", 2},
      {"byte-order mark, no line end", "\xef\xbb\xbf" + kIcarus, 1},
      {"trailing Ctrl-Z", kIcarus + "\r\n" + kIcarus + "\r\n\x1a", 2},
      {"Ctrl-Z ending the last line", kIcarus + "\r\n" + kIcarus + "\x1a", 2},
      {"Ctrl-Z then line ends and blanks", kIcarus + "\r\n\x1a\r\n  \n", 1},
      {"CR-only line ends", repeated(kIcarus, 3, "\r"), 3},
      {"CR, LF and CR LF mixed", kIcarus + "\r" + kIcarus + "\n" + kIcarus + "\r\n" + kIcarus, 4},
      {"header of 250 lines", header_of(250) + kIcarus + "\n", 1},
      {"header of 5000 lines, CR ends", header_of(5000) + kIcarus + "\r", 1},
      {"mark, CR ends, header and Ctrl-Z",
       "\xef\xbb\xbf" + header_of(3) + repeated(kIcarus, 2, "\r") + "\x1a", 2},
  };
  for (const auto& c : cases) {
    for (const std::size_t step : {std::size_t{1} << 16, std::size_t{1}, std::size_t{2}}) {
      const Converted r = convert(c.input, step);
      EXPECT_TRUE(r.summary.ok()) << c.what << ", reads of " << step;
      EXPECT_EQ(r.summary.lines_written, c.records) << c.what << ", reads of " << step;
      EXPECT_TRUE(r.out.messages.empty())
          << c.what << ": " << (r.out.messages.empty() ? "" : r.out.messages.front());
      ASSERT_FALSE(r.out.lines.empty()) << c.what;
      EXPECT_EQ(r.out.lines.front(), convert(kIcarus).out.lines.front()) << c.what;
    }
  }
}

// What cannot be read gets a message that shows the bytes seen: nothing
// outside printable ASCII reaches the terminal.
TEST(Stream, MessagesShowTheBytesSeenAndNoControls) {
  const struct {
    const char* what;
    std::string input;
    const char* message;  // the start of the first message
  } cases[] = {
      {"records after a Ctrl-Z", kIcarus + "\n\x1a" + kIcarus + "\n",
       "line 2: a Ctrl-Z ends the input here; what follows it is not read"},
      {"C1 control (CSI) in a designation",
       "\x9b"
       "31m" +
           kIcarus.substr(4) + "\n",
       "line 1: designation (columns 1-7): not a packed designation: \"\\x9b31m"},
      {"escape sequence in a designation", "\x1b[2J" + kIcarus.substr(4) + "\n",
       "line 1: designation (columns 1-7): not a packed designation: \"\\x1b[2J"},
      {"a byte-order mark that is not at the start", "\n\xef\xbb\xbf" + kIcarus + "\n",
       "line 2: designation (columns 1-7): not a packed designation: \"\\xef\\xbb\\xbf"},
      {"the start of a mark only", "\xef\xbb" + kIcarus.substr(2) + "\n",
       "line 1: designation (columns 1-7): not a packed designation: \"\\xef\\xbb"},
  };
  for (const auto& c : cases) {
    const Converted r = convert(c.input);
    EXPECT_FALSE(r.summary.ok()) << c.what;
    ASSERT_FALSE(r.out.messages.empty()) << c.what;
    EXPECT_EQ(r.out.messages.front().rfind(c.message, 0), 0u)
        << c.what << ": " << r.out.messages.front();
    for (const std::string& m : r.out.messages) {
      EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
          << c.what << ": " << m;
    }
  }
}

// Bad lines before the first record: held back while a header may still
// follow, each told when the record comes first; past the first 200 only
// their count is told.
TEST(Stream, ManyBadLinesBeforeTheFirstRecordAreCountedWhenNoHeaderFollows) {
  const Converted r = convert(repeated("not a record", 300, "\n") + kIcarus + "\n");
  EXPECT_EQ(r.summary.lines_written, 1);
  EXPECT_EQ(r.summary.lines_skipped, 300);
  ASSERT_EQ(r.out.messages.size(), 201u);
  EXPECT_EQ(r.out.messages.front().rfind("line 1: designation", 0), 0u) << r.out.messages.front();
  EXPECT_EQ(r.out.messages[199].rfind("line 200: designation", 0), 0u) << r.out.messages[199];
  EXPECT_EQ(r.out.messages.back(), "and 100 more lines before the first record skipped");
}

// Once the output fails, nothing more is converted: the bad line after the
// failure is never looked at.
TEST(Stream, ConversionStopsWhenTheOutputFails) {
  const Converted whole = convert(repeated(kIcarus, 5, "\n") + "not a record\n");
  EXPECT_EQ(whole.summary.lines_written, 5);
  EXPECT_EQ(whole.out.messages.size(), 1u);

  Collected failing(2);
  const std::string input = repeated(kIcarus, 5, "\n") + "not a record\n";
  SteppedInput in(input, 1 << 16);
  const StreamSummary s = convert_stream(in, failing, {});
  EXPECT_TRUE(s.output_failed);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(failing.lines.size(), 2u);
  EXPECT_TRUE(failing.messages.empty()) << failing.messages.front();
}

// An input that never ends, as /dev/zero: NUL bytes without a line end.
class EndlessInput final : public mpeph::els::ByteInput {
 public:
  std::size_t read(char* data, std::size_t size) override {
    std::fill_n(data, size, '\0');
    return size;
  }
};

// A line that runs past the byte limit without ending stops the reading
// there with a message: the records before it are converted, and the
// conversion ends instead of reading for ever.
TEST(Stream, EndlessLineEndsTheInputWithAMessage) {
  const std::string endless_line =
      "line 3: no line end in its first 1048576 bytes; the input is read no further (it is not a "
      "text file)";
  const Converted after_records =
      convert(repeated(kIcarus, 2, "\n") + std::string(2 << 20, 'x') + "\n" + kIcarus + "\n");
  EXPECT_EQ(after_records.summary.lines_written, 2);
  EXPECT_EQ(after_records.summary.lines_skipped, 1);
  EXPECT_FALSE(after_records.summary.ok());
  EXPECT_EQ(after_records.out.messages, std::vector<std::string>{endless_line});

  EndlessInput zeros;
  Collected out;
  const StreamSummary s = convert_stream(zeros, out, {});
  EXPECT_EQ(s.lines_written, 0);
  EXPECT_FALSE(s.ok());
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0], "line 1" + endless_line.substr(6));

  // A long line short of the limit is a line: cut, read and reported.
  const Converted long_line = convert(std::string((1 << 20) - 1, 'x') + "\n" + kIcarus + "\n");
  EXPECT_EQ(long_line.summary.lines_written, 1);
  EXPECT_EQ(long_line.summary.lines_skipped, 1);
}

}  // namespace
