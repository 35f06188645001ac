// Format texts parsed into descriptor lists, and the columns of a record of
// single characters.
#include "fields/format.h"

#include <stdexcept>

namespace mpeph::fields {

namespace detail {
void reject_format(std::string_view text, const char* why) {
  throw std::invalid_argument("format text \"" + std::string(text) + "\": " + why);
}
}  // namespace detail

FormatText::FormatText(std::string_view stored_text) {
  detail::parse_format(stored_text, [this](const Descriptor& d) {
    descriptors_.push_back(d);
    has_data_ = has_data_ || d.kind != Descriptor::Kind::skip;
    // An A without a width makes the extent npos for good: the else branch then adds nothing more,
    // since a sum on top of npos would wrap round to a small number.
    if (d.kind == Descriptor::Kind::text && d.width == 0) {
      extent_ = std::string_view::npos;
    } else if (extent_ != std::string_view::npos) {
      // A skip keeps repeat 1 and its columns in width, so one product serves every kind:
      // (I4,2X,3A2) gives 4 + 2 + 6 = 12.
      extent_ += static_cast<std::size_t>(d.repeat) * static_cast<std::size_t>(d.width);
    }
  });
}

CharacterColumns character_columns(const FormatText& format, std::size_t items,
                                   std::size_t record_length) {
  CharacterColumns out;
  std::size_t at = 0;
  for (const Descriptor& d : format.descriptors()) {
    // Stopping before the next descriptor leaves trailing skips out of `end` and lets other kinds
    // follow the last item.
    if (out.column.size() == items) break;
    if (d.kind == Descriptor::Kind::skip) {
      at += static_cast<std::size_t>(d.width);
      continue;
    }
    // A repeat group may not be cut short: 5A1 with three items left throws.
    if (d.kind != Descriptor::Kind::text || d.width != 1 ||
        out.column.size() + static_cast<std::size_t>(d.repeat) > items) {
      throw std::invalid_argument("character columns: only A1 items and nX expected");
    }
    // For (2X,3A1,1X,A1) and four items the columns are 2, 3, 4 and 6, and `end` is 7.
    for (int r = 0; r < d.repeat; ++r) out.column.push_back(at++);
  }
  if (out.column.size() != items || at > record_length) {
    throw std::invalid_argument("character columns: the items do not fit the record");
  }
  out.end = at;
  return out;
}

ItemColumns item_columns(const FormatText& format, std::size_t item) {
  detail::ItemColumnsWalk walk{.item = item};
  for (const Descriptor& d : format.descriptors()) walk(d);
  return walk.found;
}

}  // namespace mpeph::fields
