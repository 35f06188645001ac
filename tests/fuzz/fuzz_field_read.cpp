// Fuzz target: any record read through each of the program's format texts,
// both as an internal record and as lines of a unit.
//
// Input: byte 0 picks the format text, byte 1 the number of extra items and
// whether one item is of the wrong kind; the rest is the record (for the unit
// read: the bytes of a file).
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fields/format.h"
#include "units/units.h"

namespace {

using mpeph::fields::Descriptor;
using mpeph::fields::FieldStatus;
using mpeph::fields::FormatText;
using mpeph::fields::InItem;

// Every format text the program reads or writes records with.
constexpr std::array<std::string_view, 16> kFormatTexts = {
    " (72X,A1)\r",
    " (A5,F5.2,3F10.6,F9.6,F10.8,F11.9,F10.7,2X,F4.1,2X,2I2,     F2.0)\r",
    " (A9,1X,F5.2,1X,2I2,F2.0,2F8.2,F7.2,F6.2,F8.4,F7.4)\r",
    " (A94)\r",
    " (1X,A9)\r",
    " (A9)\r",
    " (1X,A75)\r",
    " (A75)\r",
    " (I4,I3,1X,A2,A1,A5)\r",
    " (A2,A1,A5)\r",
    " (F8.5)\r",
    "(I4,I3,F6.2,F7.0,F6.2,F7.0,F5.1,F8.3,F8.3,F9.1,F8.1,       F8.1,I1)",
    "(10A1,3A1,4X,3A1,1X,5A1,3X,4A1,A1,4A1,2X,6A1,2X,6A1,4X,5A1,3X,5A1,4X,4A1,I1)",
    "(10A1,3A1,1X,2A1,1X,5A1,3X,3A1,1X,4A1,3X,6A1,3X,6A1,3X,5A1,3X,5A1,4X,4A1)",
    " (A)\r",
    " (2I3,F4.0)\r",
};

constexpr std::size_t kMaxExtraItems = 3;
constexpr std::uint8_t kWrongKindBit = 0x80;
constexpr std::size_t kTextItemLength = 8;  // the length of an item under a bare A
constexpr int kSecondRecordCode = mpeph::fields::kSecondInternalRecord;

// Storage for the items of one read.  A deque keeps the addresses of its
// elements when it grows.
struct ItemStore {
  std::deque<std::int32_t> integers;
  std::deque<double> reals;
  std::deque<std::string> texts;
  std::vector<InItem> items;
};

void add_item(ItemStore& store, Descriptor::Kind kind, int width) {
  switch (kind) {
    case Descriptor::Kind::integer:
      store.items.push_back(InItem::of(store.integers.emplace_back(0)));
      break;
    case Descriptor::Kind::real:
      store.items.push_back(InItem::of(store.reals.emplace_back(0.0)));
      break;
    case Descriptor::Kind::text: {
      const std::size_t length = width > 0 ? static_cast<std::size_t>(width) : kTextItemLength;
      store.items.push_back(InItem::of(store.texts.emplace_back(length, '?')));
      break;
    }
    case Descriptor::Kind::skip:
      break;
  }
}

// One item per data field of the format, then `extra` more in the order of
// the fields again (they make the read continue in a further record).
ItemStore items_for(const FormatText& format, std::size_t extra, bool wrong_kind) {
  ItemStore store;
  std::vector<const Descriptor*> fields;
  for (const Descriptor& d : format.descriptors()) {
    for (int i = 0; d.kind != Descriptor::Kind::skip && i < d.repeat; ++i) fields.push_back(&d);
  }
  const std::size_t count = fields.size() + (fields.empty() ? 0 : extra);
  for (std::size_t i = 0; i < count; ++i) {
    const Descriptor& d = *fields[i % fields.size()];
    const bool swap = wrong_kind && i == 0;
    add_item(
        store,
        swap ? (d.kind == Descriptor::Kind::text ? Descriptor::Kind::real : Descriptor::Kind::text)
             : d.kind,
        d.width);
  }
  return store;
}

// A successful read never gives an infinity or a NaN: a number too large
// for a double is the field error 1236.
void check_finite(const ItemStore& store, const FieldStatus& status) {
  if (!status.ok()) return;
  for (const double v : store.reals) {
    if (!std::isfinite(v)) std::abort();
  }
}

// A one-line file and the same bytes as an internal record are the same
// record: the two reads agree in status and values.
void check_same_read(const ItemStore& a, const FieldStatus& sa, const ItemStore& b,
                     const FieldStatus& sb) {
  if (sa.kind != sb.kind || sa.code != sb.code) std::abort();
  if (!sa.ok()) return;
  if (a.integers != b.integers || a.texts != b.texts) std::abort();
  for (std::size_t i = 0; i < a.reals.size(); ++i) {
    if (std::memcmp(&a.reals[i], &b.reals[i], sizeof(double)) != 0) std::abort();
  }
}

bool is_one_line(std::string_view record) {
  return !record.empty() &&
         record.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string_view::npos;
}

const std::vector<FormatText>& parsed_formats() {
  static const std::vector<FormatText> formats(kFormatTexts.begin(), kFormatTexts.end());
  return formats;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const FormatText& format = parsed_formats()[data[0] % kFormatTexts.size()];
  const std::size_t extra = (data[1] & ~kWrongKindBit) % (kMaxExtraItems + 1);
  const bool wrong_kind = (data[1] & kWrongKindBit) != 0;
  const std::string_view record(reinterpret_cast<const char*>(data + 2), size - 2);

  ItemStore internal = items_for(format, extra, wrong_kind);
  const FieldStatus internal_status = mpeph::fields::read_internal(record, format, internal.items);
  check_finite(internal, internal_status);
  // An internal record holds one record: only items beyond the format's own
  // fields can ask for a second one.
  if (extra == 0 && internal_status.code == kSecondRecordCode) std::abort();
  if (internal_status.kind == FieldStatus::Kind::end_of_file) std::abort();

  ItemStore from_unit = items_for(format, extra, wrong_kind);
  mpeph::units::StringSource file{std::string(record)};
  mpeph::units::InputUnit unit(file, "ELS.IN");
  const FieldStatus unit_status = mpeph::fields::read_fields(unit, format, from_unit.items);
  check_finite(from_unit, unit_status);
  if (extra == 0 && is_one_line(record)) {
    check_same_read(internal, internal_status, from_unit, unit_status);
  }
  return 0;
}
