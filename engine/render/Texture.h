#pragma once
// An image in memory: RGBA, 8 bits a channel, rows from bottom to top.
// Shared between materials; revision() changes with every edit so a GPU
// copy knows when to refresh.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture {
 public:
  // Opaque white; sizes below 1 become 1.
  Texture(int width, int height, std::string name = "Texture");

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Colours are RGBA floats in [0, 1]; coordinates are clamped to the image.
  Vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Vec4& color);
  void Fill(const Vec4& color);

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint64_t revision() const { return revision_; }

 private:
  size_t offset(int x, int y) const;

  std::string name_;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 1;
};

}  // namespace engine
