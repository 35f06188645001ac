// A small PNG reader for the tests: 8-bit RGB or RGBA, not interlaced (what
// rsvg-convert writes), with its own inflate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mpeph::chart::testing {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top to bottom

  // The pixel composed over white (the renderer leaves the background
  // transparent where nothing is drawn).
  Rgb at(int x, int y) const;
};

// The decoded image, or nothing with a reason in `error`.
std::optional<Image> read_png(const std::string& bytes, std::string& error);

}  // namespace mpeph::chart::testing
