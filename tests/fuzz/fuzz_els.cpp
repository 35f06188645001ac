// Fuzz target: mpeph-els on any input.  Every line it writes must be
// accepted by mpeph's own element reader, and a default run of mpeph (three
// empty answers, in-process) on each line must end with the table, or with
// the orbit failure (an orbit that mpeph's motion cannot solve on some date
// of the default table), never with "Input wrong" or an error report: the
// converter refuses a G the magnitude law cannot take and reads each line
// back through mpeph's row computation.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "elements/element_layouts.h"
#include "elements/element_record.h"
#include "els/stream.h"
#include "ends/run_end.h"
#include "units/units.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

class MemoryInput final : public mpeph::els::ByteInput {
 public:
  explicit MemoryInput(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* data, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size());
    std::copy_n(bytes_.data(), n, data);
    bytes_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view bytes_;
};

class Collected final : public mpeph::els::ConversionOutput {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }
  void message(std::string_view) override { ++messages; }
  std::vector<std::string> lines;
  long messages = 0;
};

class NullSink final : public mpeph::units::ByteSink {
 public:
  bool write(const char*, std::size_t) override { return true; }
};

const std::string& work_directory() {
  static const std::string dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "mpeph-fuzz-els-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp failed");
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryInput input(std::string_view(reinterpret_cast<const char*>(data), size));
  Collected out;
  const mpeph::els::StreamSummary summary = mpeph::els::convert_stream(input, out, {});
  if (static_cast<std::size_t>(summary.lines_written) != out.lines.size()) fail("line count");
  if (out.lines.empty() && out.messages == 0) fail("no record and no message");
  for (const std::string& line : out.lines) {
    if (line.size() != mpeph::elements::kRecordLength && line.size() != 66) fail("line width");
    try {
      if (mpeph::elements::read_element_record(line).outcome !=
          mpeph::elements::RecordOutcome::accepted) {
        fail("a written line is rejected by mpeph's element reader");
      }
    } catch (const mpeph::ends::RunEnd&) {
      fail("a written line ends mpeph's element reader with a report");
    }
    const std::string& dir = work_directory();
    std::ofstream(dir + "/ELS.IN", std::ios::binary) << line << "\r\n";
    mpeph::units::StringSource answers{std::string("\n\n\n")};
    NullSink console;
    const mpeph::driver::RunEnvironment environment{answers, console, false, dir, nullptr};
    const int status = mpeph::driver::run_ephemeris(environment);
    if (status != mpeph::driver::kExitTableWritten && status != mpeph::driver::kExitOrbitFailure) {
      fail("a default run on a written line ends otherwise than by the table");
    }
  }
  return 0;
}
