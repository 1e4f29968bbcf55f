#pragma once
// An RGBA8 picture in memory, rows top to bottom (screenshots, tests).

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  // The pixel at column x, row y (row 0 at the top) as r, g, b, a.
  const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Reads the current GL read framebuffer (the window's back buffer before the
// swap) into an image. Needs a current context.
RgbaImage readFramebuffer(int width, int height);

// Writes the image as a PNG file; false (and no file) when it cannot.
bool writePng(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace engine
