// The scan of a descriptor list against the items of one read or write, and
// the record sources and sinks of the four entry points.
#include <algorithm>
#include <cstring>

#include "fields/field_read.h"
#include "fields/field_write.h"
#include "fields/format.h"

namespace mpeph::fields {
namespace {

using Kind = Descriptor::Kind;

// Walks the descriptors for the items in order: every nX met on the way is
// applied, a data descriptor serves `repeat` items, and at the final ")" with
// items left the record ends and the scan starts again after the first "(".
// After the last item the nX up to the next data descriptor or ")" are still
// applied.  Engine supplies start(), skip(n), next_record(), field(d, item)
// and finish().
template <class Engine, class Item>
FieldStatus scan(Engine& engine, const FormatText& format, std::span<const Item> items) {
  const std::vector<Descriptor>& list = format.descriptors();
  if (!items.empty() && !format.has_data_descriptor()) {
    return FieldStatus::error(kItemKindMismatch);
  }
  FieldStatus status = engine.start();
  std::size_t index = 0;
  int served = 0;
  int number = 0;  // of the item, for a field error
  for (const Item& item : items) {
    while (status.ok() && (index == list.size() || list[index].kind == Kind::skip)) {
      if (index == list.size()) {
        status = engine.next_record();
        index = 0;
      } else {
        status = engine.skip(static_cast<std::size_t>(list[index++].width));
      }
    }
    if (!status.ok()) return status;
    const Descriptor& d = list[index];
    status = engine.field(d, item);
    if (!status.ok()) {
      status.item = number;
      return status;
    }
    ++number;
    if (++served == d.repeat) {
      ++index;
      served = 0;
    }
  }
  for (; status.ok() && index < list.size() && list[index].kind == Kind::skip; ++index) {
    status = engine.skip(static_cast<std::size_t>(list[index].width));
  }
  return status.ok() ? engine.finish() : status;
}

// The width of a field: A without a width takes the item's length.
std::size_t field_width(const Descriptor& d, std::size_t item_length) {
  return d.kind == Kind::text && d.width == 0 ? item_length : static_cast<std::size_t>(d.width);
}

// Reading: records come from a source; each field is read at the cursor.
class ReadEngine {
 public:
  ReadEngine(RecordSource& source, std::size_t extent) : source_(source), extent_(extent) {}

  FieldStatus start() { return next_record(); }
  FieldStatus next_record() {
    std::string_view record;
    const FieldStatus status = source_.next_record(extent_, record);
    cursor_ = detail::FieldCursor{record};
    return status;
  }
  FieldStatus skip(std::size_t n) {
    cursor_.position += n;  // beyond the end this only moves the position
    return FieldStatus::success();
  }
  FieldStatus field(const Descriptor& d, const InItem& item) {
    switch (d.kind) {
      case Kind::text:
        if (item.kind != InItem::Kind::text) break;
        detail::read_text(cursor_, field_width(d, item.text_length), item.text_ptr,
                          item.text_length);
        return FieldStatus::success();
      case Kind::integer:
        if (item.kind != InItem::Kind::integer) break;
        return detail::read_integer(cursor_, field_width(d, 0), *item.integer_ptr);
      case Kind::real:
        if (item.kind != InItem::Kind::real) break;
        return detail::read_real(cursor_, field_width(d, 0), d.decimals, *item.real_ptr);
      case Kind::skip:
        break;
    }
    return FieldStatus::error(kItemKindMismatch);
  }
  FieldStatus finish() { return FieldStatus::success(); }

 private:
  RecordSource& source_;
  std::size_t extent_;
  detail::FieldCursor cursor_;
};

// An internal record read: the variable is the one record.
class InternalSource : public RecordSource {
 public:
  explicit InternalSource(std::string_view variable) : variable_(variable) {}
  FieldStatus next_record(std::size_t, std::string_view& record) override {
    if (delivered_) return FieldStatus::error(kSecondInternalRecord);
    delivered_ = true;
    record = variable_;
    return FieldStatus::success();
  }

 private:
  std::string_view variable_;
  bool delivered_ = false;
};

bool kinds_match(const Descriptor& d, const OutItem& item) {
  switch (d.kind) {
    case Kind::text:
      return item.kind == OutItem::Kind::text;
    case Kind::integer:
      return item.kind == OutItem::Kind::integer;
    case Kind::real:
      return item.kind == OutItem::Kind::real;
    case Kind::skip:
      break;
  }
  return false;
}

// Edits one item into the next `width` characters of the record.  Writer
// gives room(n), the place of the next n characters, or null when the record
// cannot hold them.
template <class Writer>
FieldStatus write_field(Writer& writer, const Descriptor& d, const OutItem& item) {
  if (!kinds_match(d, item)) return FieldStatus::error(kItemKindMismatch);
  const std::size_t width = field_width(d, item.text.size());
  char* place = writer.room(width);
  if (place == nullptr) return FieldStatus::error(kInternalRecordFull);
  const std::span<char> field(place, width);
  if (d.kind == Kind::text) {
    detail::edit_text_into(field, item.text);
  } else if (d.kind == Kind::integer) {
    detail::edit_integer_into(field, item.integer);
  } else {
    detail::edit_real_into(field, item.real, d.decimals);
  }
  return FieldStatus::success();
}

// The steps both writers share, in the room that Writer::room gives: nX
// writes n blanks, a data descriptor edits its item.
template <class Writer>
class WriteSteps {
 public:
  FieldStatus skip(std::size_t n) {
    char* place = writer().room(n);
    if (place == nullptr) return FieldStatus::error(kInternalRecordFull);
    std::memset(place, ' ', n);
    return FieldStatus::success();
  }
  FieldStatus field(const Descriptor& d, const OutItem& item) {
    return write_field(writer(), d, item);
  }

 private:
  Writer& writer() { return static_cast<Writer&>(*this); }
};

// Writing to a sink: the record is built in the sink's buffer.
class SinkEngine : public WriteSteps<SinkEngine> {
 public:
  explicit SinkEngine(RecordSink& sink)
      : sink_(sink), record_(sink.record_buffer()), capacity_(sink.capacity()) {}

  FieldStatus start() {
    record_.clear();
    return FieldStatus::success();
  }
  char* room(std::size_t n) {
    if (n > capacity_ || record_.size() > capacity_ - n) return nullptr;
    const std::size_t at = record_.size();
    record_.resize(at + n);
    return record_.data() + at;
  }
  FieldStatus next_record() {
    const FieldStatus status = sink_.deliver(record_);
    record_.clear();
    return status;
  }
  FieldStatus finish() { return sink_.deliver(record_); }

 private:
  RecordSink& sink_;
  std::string& record_;
  std::size_t capacity_;
};

// Writing to an internal record: the record is built in the variable itself.
class VariableEngine : public WriteSteps<VariableEngine> {
 public:
  explicit VariableEngine(std::span<char> variable) : variable_(variable) {}

  FieldStatus start() { return FieldStatus::success(); }
  char* room(std::size_t n) {
    if (n > variable_.size() - used_) return nullptr;
    char* place = variable_.data() + used_;
    used_ += n;
    return place;
  }
  FieldStatus next_record() {
    blank_rest();
    return FieldStatus::error(kSecondInternalRecord);
  }
  FieldStatus finish() {
    blank_rest();
    return FieldStatus::success();
  }
  // The places after the last character written become blanks.
  void blank_rest() {
    std::fill(variable_.begin() + static_cast<std::ptrdiff_t>(used_), variable_.end(), ' ');
  }

 private:
  std::span<char> variable_;
  std::size_t used_ = 0;
};

}  // namespace

FieldStatus read_fields(RecordSource& source, const FormatText& format,
                        std::span<const InItem> items) {
  ReadEngine engine(source, format.record_extent());
  return scan(engine, format, items);
}

FieldStatus read_internal(std::string_view variable, const FormatText& format,
                          std::span<const InItem> items) {
  InternalSource source(variable);
  return read_fields(source, format, items);
}

FieldStatus write_fields(RecordSink& sink, const FormatText& format,
                         std::span<const OutItem> items) {
  SinkEngine engine(sink);
  return scan(engine, format, items);
}

FieldStatus write_internal(std::span<char> variable, const FormatText& format,
                           std::span<const OutItem> items) {
  VariableEngine engine(variable);
  const FieldStatus status = scan(engine, format, items);
  if (!status.ok()) engine.blank_rest();
  return status;
}

}  // namespace mpeph::fields
