#include "units/units.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace mpeph::units {

namespace {
constexpr std::size_t kMaxNameLength = 8;
constexpr std::size_t kMaxExtensionLength = 3;
// The longest record a unit keeps of one line, whatever the read asks for.
constexpr std::size_t kMaxRecord = 1 << 12;
}  // namespace

bool FdSink::write(const char* data, std::size_t size) {
  delivered_ = 0;
  // Once a signal asks the run to end, a write goes on while its reader takes
  // bytes, and gives up when it is cut short twice in a row without taking
  // any: the first cut may be the ending signal itself, the second is the
  // alarm that rings every second from then on.  A reader that has stopped
  // holds the end up for a second or two; one that is merely slow still gets
  // every byte, and the console its line end.
  int idle_cuts = 0;
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      error_ = errno;
      if (errno != EINTR) return false;
      if (ends::pending_signal(interrupt_) != 0 && ++idle_cuts == 2) return false;
      continue;
    }
    idle_cuts = 0;
    data += n;
    size -= static_cast<std::size_t>(n);
    delivered_ += static_cast<std::size_t>(n);
  }
  return true;
}

bool FdSink::cut_back(std::uint64_t length) {
  const auto offset = static_cast<off_t>(length);
  return ::ftruncate(fd_, offset) == 0 && ::lseek(fd_, offset, SEEK_SET) == offset;
}

std::ptrdiff_t FdSource::read(char* data, std::size_t size) {
  for (;;) {
    if (ends::pending_signal(interrupt_) != 0) {
      error_ = EINTR;
      return -1;
    }
    const ssize_t n = ::read(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    return n < 0 ? -1 : n;
  }
}

std::ptrdiff_t StringSource::read(char* data, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size() - position_);
  std::memcpy(data, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<std::ptrdiff_t>(n);
}

bool ByteReader::fill() {
  if (failed_ || at_end_) return false;
  const std::ptrdiff_t n = source_.read(buffer_, sizeof buffer_);
  if (n < 0) {
    failed_ = true;
    return false;
  }
  if (n == 0) {
    at_end_ = true;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(n);
  return true;
}

int ByteReader::peek() {
  if (begin_ == end_ && !fill()) return failed_ ? -2 : -1;
  return static_cast<unsigned char>(buffer_[begin_]);
}

int ByteReader::get() {
  const int c = peek();
  if (c >= 0) ++begin_;
  return c;
}

std::optional<std::string> unit_file_name(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper;
  for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string_view rest = upper;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    rest.remove_prefix(2);
  }
  const std::size_t dot = rest.find('.');
  const std::string_view base = rest.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : rest.substr(dot + 1);
  if (base.empty() || base.size() > kMaxNameLength || extension.size() > kMaxExtensionLength ||
      extension.find('.') != std::string_view::npos) {
    return std::nullopt;
  }
  return upper;
}

fields::FieldStatus InputUnit::next_record(std::size_t max_columns, std::string_view& record) {
  if (data_ended_) return fields::FieldStatus::end();
  const std::size_t keep = std::min(max_columns, kMaxRecord);
  record_.clear();
  bool any = false;
  for (std::size_t taken = 0;; ++taken) {
    if (taken == kMaxLineBytes) line_without_end_ = true;
    const int c = line_without_end_ ? -2 : reader_.get();
    if (c == -2) {
      data_ended_ = true;
      return fields::FieldStatus::error(kNoDataCode);
    }
    if (c == -1 || c == kCtrlZ) {
      data_ended_ = true;
      if (!any) return fields::FieldStatus::end();
      break;
    }
    any = true;
    if (c == kCarriageReturn) {
      if (reader_.peek() == kLineFeed) reader_.get();
      break;
    }
    if (c == kLineFeed) break;
    if (record_.size() < keep) record_.push_back(static_cast<char>(c));
  }
  record = record_;
  return fields::FieldStatus::success();
}

fields::FieldStatus OutputUnit::deliver(std::string_view record) {
  if (closed_ || failed_)
    return failed_ ? fields::FieldStatus::error(kCannotCreateCode) : fields::FieldStatus::success();
  buffer_.append(record);
  buffer_.append(line_end());
  record_ends_.push_back(buffer_.size());
  ++records_given_;
  if (buffer_.size() >= kBlock && !flush()) return fields::FieldStatus::error(kCannotCreateCode);
  return fields::FieldStatus::success();
}

// The block goes out in pieces of whole records of at most kPiece bytes
// (a longer record alone): a pipe takes such a write whole or not at all,
// so that even a FIFO whose reader stops holds only whole records.
bool OutputUnit::flush() {
  if (failed_) return false;
  std::size_t begin = 0;
  std::size_t record = 0;
  while (begin < buffer_.size()) {
    std::size_t end = begin;
    while (record < record_ends_.size() &&
           (end == begin || record_ends_[record] - begin <= kPiece)) {
      end = record_ends_[record];
      ++record;
    }
    if (end == begin) end = buffer_.size();  // the final Ctrl-Z
    if (!sink_.write(buffer_.data() + begin, end - begin)) {
      cut_back_after_failure(begin + sink_.delivered_before_failure());
      break;
    }
    begin = end;
  }
  if (!failed_) {
    // The last whole record the sink now holds starts here.
    const std::size_t records = record_ends_.size();
    if (records != 0) {
      last_record_start_ = flushed_ + (records >= 2 ? record_ends_.end()[-2] : 0);
      flushed_tail_[0] = records >= 2 ? buffered_record(records - 2) : std::move(flushed_tail_[1]);
      flushed_tail_[1] = buffered_record(records - 1);
    }
    flushed_ += buffer_.size();
    records_flushed_ += records;
  }
  buffer_.clear();
  record_ends_.clear();
  return !failed_;
}

// The file keeps the records that reached the device whole, then its
// Ctrl-Z.  Where that byte finds no room after the last whole record (the
// device filled exactly there), one more record is cut back to make room.
void OutputUnit::cut_back_after_failure(std::size_t delivered) {
  failed_ = true;
  const auto after = std::upper_bound(record_ends_.begin(), record_ends_.end(), delivered);
  const auto whole = static_cast<std::size_t>(after - record_ends_.begin());
  std::uint64_t end = flushed_;
  std::uint64_t one_record_less = last_record_start_;
  if (whole != 0) {
    end = flushed_ + record_ends_[whole - 1];
    one_record_less = whole == 1 ? flushed_ : flushed_ + record_ends_[whole - 2];
  }
  // The file's last record when it keeps `count` records.
  const auto keep = [this](std::uint64_t count) {
    records_kept_ = count;
    if (count > records_flushed_) {
      last_record_kept_ = buffered_record(static_cast<std::size_t>(count - records_flushed_ - 1));
    } else if (count == records_flushed_) {
      last_record_kept_ = flushed_tail_[1];
    } else if (count + 1 == records_flushed_) {
      last_record_kept_ = flushed_tail_[0];
    } else {
      last_record_kept_.clear();
    }
  };
  keep(records_flushed_ + whole);
  const char end_of_file = static_cast<char>(kCtrlZ);
  if (!sink_.cut_back(end)) return;
  cut_back_done_ = true;
  if (form_ == LineForm::plain) return;
  if (sink_.write(&end_of_file, 1)) {
    ctrl_z_kept_ = true;
    return;
  }
  if (end == 0 || !sink_.cut_back(one_record_less)) return;
  keep(records_kept_ - 1);
  ctrl_z_kept_ = sink_.write(&end_of_file, 1);
}

std::string OutputUnit::buffered_record(std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : record_ends_[index - 1];
  return buffer_.substr(begin, record_ends_[index] - begin - line_end().size());
}

ends::RunEnd OutputUnit::failure() const {
  return ends::unit_failure(
      kCannotCreateCode, ends::kClassDeviceFull, file_name_,
      ends::Cause::system(
          "cannot write " + file_name_, system_error(),
          file_name_ + " keeps the whole lines written before" +
              (form_ == LineForm::classic ? ", and its Ctrl-Z where it fits" : "")));
}

bool OutputUnit::close() {
  if (closed_) return !failed_;
  closed_ = true;
  if (failed_) return false;
  if (form_ == LineForm::classic) buffer_.push_back(static_cast<char>(kCtrlZ));
  return flush();
}

}  // namespace mpeph::units
