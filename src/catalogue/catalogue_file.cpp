#include "catalogue/catalogue_file.h"

#include <optional>

#include "catalogue/designation.h"
#include "catalogue/mpc_line.h"

namespace mpeph::catalogue {
namespace {

constexpr std::size_t kLeastDashes = 10;

// The columns first..last (from 1) of the line, as far as the line reaches.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal but for the case of ASCII letters.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The designation and name columns of either format.
struct NameColumns {
  std::string_view packed;
  std::string_view readable;
  bool comet = false;
};

NameColumns name_columns(std::string_view line) {
  NameColumns n;
  n.comet = is_comet_line(line);
  n.packed = trimmed(columns(line, 1, n.comet ? 12 : 7));
  n.readable = trimmed(n.comet ? columns(line, 103, 158) : columns(line, 167, 194));
  return n;
}

// "(99942) Apophis": the number with and without its parentheses, and what
// follows them (a name, or the provisional designation of an unnamed one).
bool names_minor_planet(std::string_view readable, std::string_view wanted) {
  if (readable.front() != '(') return false;
  const auto close = readable.find(')');
  if (close == std::string_view::npos) return false;
  return same(readable.substr(1, close - 1), wanted) ||
         same(readable.substr(0, close + 1), wanted) ||
         same(trimmed(readable.substr(close + 1)), wanted);
}

// "C/1995 O1 (Hale-Bopp)": the designation and the name in parentheses;
// "1P/Halley", "73P-B/Schwassmann-Wachmann": the periodic number and the name.
bool names_comet(std::string_view readable, std::string_view wanted) {
  const auto open = readable.find(" (");
  if (open != std::string_view::npos) {
    const std::string_view inside = readable.substr(open + 2);
    const auto close = inside.find(')');
    if (same(trimmed(readable.substr(0, open)), wanted) ||
        (close != std::string_view::npos && same(inside.substr(0, close), wanted))) {
      return true;
    }
  }
  const auto slash = readable.find('/');
  if (slash != std::string_view::npos && is_digit(readable.front())) {
    const std::string_view name = readable.substr(
        slash + 1, open == std::string_view::npos ? std::string_view::npos : open - slash - 1);
    return same(readable.substr(0, slash), wanted) || same(trimmed(name), wanted);
  }
  return false;
}

// The designation as it is usually written, from the packed columns.
std::optional<std::string> unpacked(const NameColumns& n, std::string_view line) {
  const std::optional<Designation> d = n.comet
                                           ? unpack_comet_designation(columns(line, 1, 12))
                                           : unpack_minor_planet_designation(columns(line, 1, 7));
  if (!d) return std::nullopt;
  return readable_designation(*d);
}

}  // namespace

bool is_blank_line(std::string_view line) {
  return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

bool is_header_end(std::string_view line) {
  const auto last = line.find_last_not_of(" \t\r");
  if (last == std::string_view::npos) return false;
  const std::string_view body = line.substr(0, last + 1);
  return body.size() >= kLeastDashes && body.find_first_not_of('-') == std::string_view::npos;
}

bool names_object(std::string_view line, std::string_view name) {
  const std::string_view wanted = trimmed(name);
  if (wanted.empty()) return false;
  const NameColumns n = name_columns(line);
  if (same(n.packed, wanted)) return true;
  if (n.readable.empty()) {
    const std::optional<std::string> usual = unpacked(n, line);
    return usual && same(*usual, wanted);
  }
  if (same(n.readable, wanted)) return true;
  return n.comet ? names_comet(n.readable, wanted) : names_minor_planet(n.readable, wanted);
}

std::string_view written_designation(std::string_view line) {
  const NameColumns n = name_columns(line);
  return n.readable.empty() ? n.packed : n.readable;
}

}  // namespace mpeph::catalogue
