// The element file's lines and the table file's records.
#include "units/units.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "units/table_file.h"

namespace mpeph::units {
namespace {

// All records the unit gives (each cut to max_columns) until the end.
std::vector<std::string> lines_of(const std::string& bytes, std::size_t max_columns = 200) {
  StringSource source(bytes);
  InputUnit unit(source, "ELS.IN");
  std::vector<std::string> lines;
  std::string_view record;
  while (unit.next_record(max_columns, record).ok()) lines.emplace_back(record);
  return lines;
}

TEST(ElementFileLines, EveryLineEndFormEndsALine) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\nb\n"), (Lines{"a", "b"}));  // a line feed alone ends a line
  EXPECT_EQ(lines_of("a\n\rb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(lines_of("last line"), (Lines{"last line"}));
}

TEST(ElementFileLines, CtrlZAndThePhysicalEndEndTheData) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of(""), Lines{});
  EXPECT_EQ(lines_of("\x1a"
                     "after\r\n"),
            Lines{});
  EXPECT_EQ(lines_of("a\r\nb\x1a"
                     "c\r\n"),
            (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\n"), (Lines{"a"}));
}

TEST(ElementFileLines, ReadKeepsOnlyTheColumnsItNeedsAndSkipsTheRest) {
  const std::string long_line = std::string(120, 'x') + "\r\nsecond\r\n";
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of(long_line, 94), (Lines{std::string(94, 'x'), "second"}));
}

TEST(ElementFileLines, BytesAboveTheAsciiRangeAndNulBelongToTheLine) {
  const std::string bytes("\x00\xff\x80z\r\n", 6);
  const std::vector<std::string> lines = lines_of(bytes);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string("\x00\xff\x80z", 4));
}

// A line without end is read to the byte limit: the read then fails, and
// the data end there.  A line just short of the limit is still a line.
TEST(ElementFileLines, LineWithoutEndFailsTheReadAtTheByteLimit) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
  };
  const Case cases[] = {
      {"a line of the limit's length", std::string(kMaxLineBytes - 1, 'x') + "\r\nnext\r\n", true},
      {"a line past the limit", std::string(kMaxLineBytes + 10, '\0') + "\r\nnext\r\n", false},
      {"no line end at all", std::string(2 * kMaxLineBytes, '0'), false},
  };
  for (const Case& c : cases) {
    StringSource source(c.bytes);
    InputUnit unit(source, "ELS.IN");
    std::string_view record;
    const fields::FieldStatus first = unit.next_record(94, record);
    EXPECT_EQ(first.ok(), c.read) << c.what;
    EXPECT_EQ(unit.line_without_end(), !c.read) << c.what;
    if (c.read) {
      EXPECT_EQ(record, std::string(94, 'x')) << c.what;
      ASSERT_TRUE(unit.next_record(94, record).ok()) << c.what;
      EXPECT_EQ(record, "next") << c.what;
    } else {
      EXPECT_EQ(first.code, kNoDataCode) << c.what;
      EXPECT_EQ(unit.next_record(94, record).kind, fields::FieldStatus::Kind::end_of_file)
          << c.what;
    }
  }
}

TEST(TableFileRecords, EachRecordEndsWithCrLfAndClosingWritesOneCtrlZ) {
  StringSink sink;
  OutputUnit unit(sink, "EPH.OUT");
  ASSERT_TRUE(unit.deliver("  name   ").ok());
  ASSERT_TRUE(unit.deliver("").ok());
  ASSERT_TRUE(unit.close());
  EXPECT_TRUE(unit.close());  // a second close writes nothing more
  EXPECT_EQ(sink.bytes, std::string("  name   \r\n\r\n\x1a"));
}

class FullDevice final : public ByteSink {
 public:
  bool write(const char*, std::size_t) override { return false; }
};

TEST(TableFileRecords, DeviceThatRefusesTheBytesIsReportedNotClaimedWritten) {
  FullDevice device;
  OutputUnit unit(device, "EPH.OUT");
  ASSERT_TRUE(unit.deliver("row").ok());  // still buffered
  EXPECT_FALSE(unit.close());
  EXPECT_TRUE(unit.failed());
}

// A disk of `room` bytes: a write takes what fits and then fails, as write(2)
// does on a full disk; cutting the file back frees its room again.
class SmallDevice final : public ByteSink {
 public:
  explicit SmallDevice(std::size_t room) : room_(room) {}
  bool write(const char* data, std::size_t size) override {
    delivered_ = std::min(size, room_ - bytes.size());
    bytes.append(data, delivered_);
    return delivered_ == size;
  }
  std::size_t delivered_before_failure() const override { return delivered_; }
  bool cut_back(std::uint64_t length) override {
    if (length > bytes.size()) return false;
    bytes.resize(length);
    return true;
  }
  std::string bytes;

 private:
  std::size_t room_;
  std::size_t delivered_ = 0;
};

// Three records of 8 bytes with their line ends (10 each) on devices of every
// size around them: the file keeps its whole records only, then the Ctrl-Z;
// where the device is full right after a whole record, that record gives
// its room to the Ctrl-Z.  No torn record, and never a missing Ctrl-Z.  The
// unit tells what the file keeps: its records, the last of them, the Ctrl-Z.
TEST(TableFileRecords, FullDeviceKeepsWholeRecordsAndTheCtrlZWhereItFits) {
  struct Case {
    std::size_t room;
    std::string kept;
    std::uint64_t records;
    std::string last;
  };
  const std::string r1 = "record 1\r\n";
  const std::string r2 = "record 2\r\n";
  const Case cases[] = {
      {0, "", 0, ""},
      {5, "\x1a", 0, ""},
      {10, "\x1a", 0, ""},
      {11, r1 + "\x1a", 1, "record 1"},
      {19, r1 + "\x1a", 1, "record 1"},
      {20, r1 + "\x1a", 1, "record 1"},
      {29, r1 + r2 + "\x1a", 2, "record 2"},
      {30, r1 + r2 + "\x1a", 2, "record 2"},
  };
  for (const Case& c : cases) {
    SmallDevice device(c.room);
    OutputUnit unit(device, "EPH.OUT");
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(unit.deliver("record " + std::to_string(i)).ok());
    EXPECT_FALSE(unit.close()) << c.room;
    EXPECT_TRUE(unit.failed());
    EXPECT_EQ(device.bytes, c.kept) << "room " << c.room;
    EXPECT_EQ(unit.records_given(), 3u) << "room " << c.room;
    EXPECT_EQ(unit.records_kept(), c.records) << "room " << c.room;
    EXPECT_EQ(unit.last_record_kept(), c.last) << "room " << c.room;
    EXPECT_EQ(unit.ctrl_z_kept(), !c.kept.empty()) << "room " << c.room;
    EXPECT_TRUE(unit.cut_back_done()) << "room " << c.room;
  }
}

// A device that fills exactly at the end of the first block of output: the
// record that makes room for the Ctrl-Z was written by the block before, not
// by the one that failed.
TEST(TableFileRecords, CtrlZFindsRoomInARecordOfTheBlockBefore) {
  const std::string r = "12345678\r\n";
  // Records go out in blocks of 64 KiB: the first holds 6554 records.
  constexpr std::size_t kFirstBlock = 65540;
  SmallDevice device(kFirstBlock);
  OutputUnit unit(device, "EPH.OUT");
  std::size_t flushed_at = 0;
  // Records "r0000001" to "r0007000", eight characters each.
  const auto record = [](std::size_t i) {
    std::string text = "r0000000";
    const std::string digits = std::to_string(i);
    text.replace(text.size() - digits.size(), digits.size(), digits);
    return text;
  };
  for (std::size_t i = 1; i <= 7000; ++i) {
    ASSERT_TRUE(unit.deliver(record(i)).ok());
    if (flushed_at == 0 && device.bytes.size() > 0) flushed_at = i;
  }
  ASSERT_EQ(flushed_at * r.size(), kFirstBlock);
  EXPECT_FALSE(unit.close());
  ASSERT_EQ(device.bytes.size(), kFirstBlock - r.size() + 1);
  EXPECT_EQ(device.bytes.back(), '\x1a');
  EXPECT_EQ(device.bytes.substr(device.bytes.size() - 1 - r.size(), r.size()),
            record(flushed_at - 1) + "\r\n");
  EXPECT_EQ(unit.records_given(), 7000u);
  EXPECT_EQ(unit.records_kept(), flushed_at - 1);
  EXPECT_EQ(unit.last_record_kept(), record(flushed_at - 1));
  EXPECT_TRUE(unit.ctrl_z_kept());
}

// A sink that cannot be cut back (a pipe, a device) is left as the failed
// write left it: nothing more is written to it.
TEST(TableFileRecords, FailedSinkThatCannotBeCutBackGetsNothingMore) {
  FullDevice device;
  OutputUnit unit(device, "EPH.OUT");
  ASSERT_TRUE(unit.deliver("row").ok());
  EXPECT_FALSE(unit.close());
  EXPECT_FALSE(unit.deliver("row").ok());
  EXPECT_FALSE(unit.cut_back_done());
  EXPECT_FALSE(unit.ctrl_z_kept());
  EXPECT_EQ(unit.records_kept(), 0u);
}

// Once a signal asks the run to end, a file descriptor source reads no more:
// an endless line (here /dev/zero) is not read on.
TEST(FdStreams, SourceReadsNothingOnceASignalIsPending) {
  volatile std::sig_atomic_t flag = 0;
  ends::SignalFlag interrupt(flag);
  const int fd = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  FdSource source(fd, &interrupt);
  InputUnit unit(source, "ELS.IN");
  char block[16];
  EXPECT_EQ(source.read(block, sizeof block), 16);
  flag = SIGINT;
  EXPECT_EQ(source.read(block, sizeof block), -1);
  std::string_view record;
  EXPECT_FALSE(unit.next_record(94, record).ok());
  ::close(fd);
}

// A read or write that fails keeps the system's reason, so that the end of
// the run can name it: a full device is not a folder that cannot be read.
TEST(FdStreams, FailedCallsKeepTheSystemsReason) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  FdSink sink(full);
  EXPECT_FALSE(sink.write("row\r\n", 5));
  EXPECT_EQ(sink.system_error(), ENOSPC);
  OutputUnit unit(sink, "EPH.OUT");
  ASSERT_TRUE(unit.deliver("row").ok());
  EXPECT_FALSE(unit.close());
  const ends::RunEnd end = unit.failure();
  EXPECT_EQ(end.code, kCannotCreateCode);
  EXPECT_EQ(end.cause.system_error, ENOSPC);
  EXPECT_EQ(end.cause.what, "cannot write EPH.OUT");
  ::close(full);

  const int folder = ::open("/", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  FdSource source(folder);
  InputUnit elements(source, "ELS.IN");
  std::string_view record;
  EXPECT_EQ(elements.next_record(94, record).code, kNoDataCode);
  EXPECT_EQ(elements.system_error(), EISDIR);
  ::close(folder);
}

TEST(UnitFileNames, NamesFollowTheEightDotThreeRule) {
  EXPECT_EQ(unit_file_name("els.in  "), std::optional<std::string>("ELS.IN"));
  EXPECT_EQ(unit_file_name("EPH.OUT"), std::optional<std::string>("EPH.OUT"));
  EXPECT_EQ(unit_file_name("c:ABCDEFGH.XYZ"), std::optional<std::string>("C:ABCDEFGH.XYZ"));
  EXPECT_FALSE(unit_file_name("ABCDEFGHI.X").has_value());
  EXPECT_FALSE(unit_file_name("A.XYZW").has_value());
  EXPECT_FALSE(unit_file_name("").has_value());
}

// A device shared by every program (here /dev/null, locked by someone else)
// is written as it is: neither the lock nor the emptying is asked of it.
TEST(TableFileOpening, DeviceIsTakenWithoutItsLock) {
  const int other = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const int input = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  const TableFile table = open_table_file("/dev/null", input);
  EXPECT_EQ(table.outcome, TableOpening::opened) << table_refusal_words(table, "EPH.OUT", "ELS.IN");
  if (table.fd >= 0) ::close(table.fd);
  ::close(input);
  ::close(other);
}

// The element file opened again as the table file: by a link under another
// name, or by the same name given twice.
TEST(TableFileOpening, TheElementFileIsRefusedAndTheWordsSayHow) {
  char folder[] = "/tmp/mpeph-units-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/x.els";
  const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(made, 0);
  ASSERT_EQ(::write(made, "line\r\n", 6), 6);
  ::close(made);
  const int input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  const TableFile table = open_table_file(path, input);
  EXPECT_EQ(table.outcome, TableOpening::same_as_input);
  EXPECT_EQ(table_refusal_words(table, "EPH.OUT", "ELS.IN"),
            "EPH.OUT is the same file as ELS.IN (through a link); it is left as it is, and no "
            "table is written");
  EXPECT_EQ(table_refusal_words(table, "x.els", "x.els"),
            "x.els is the same file as the element file (the same name twice); it is left as it "
            "is, and no table is written");
  if (table.fd >= 0) ::close(table.fd);
  ::close(input);
  char kept[8] = {};
  const int again = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(again, 0);
  EXPECT_EQ(::read(again, kept, sizeof kept), 6);
  ::close(again);
  ::unlink(path.c_str());
  ::rmdir(folder);
}

}  // namespace
}  // namespace mpeph::units
