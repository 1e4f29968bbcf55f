/*
 * Keeps an image as bytes while callers work in float colours, converting on each read and write.
 * Single-pixel access goes through one clamped offset.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounds to nearest, so 0.5 becomes 127.5 and is stored as 128; clamping first keeps the value
// within a byte.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(math::Clamp01(channel) * 255.0f)); }

}  // namespace

// pixels_ is sized from the already clamped members, which requires width_ and height_ to stay
// declared before it.
Texture::Texture(int width, int height, std::string name)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255) {}

size_t Texture::offset(int x, int y) const {
  const auto cx = static_cast<size_t>(std::clamp(x, 0, width_ - 1));
  const auto cy = static_cast<size_t>(std::clamp(y, 0, height_ - 1));
  return (cy * static_cast<size_t>(width_) + cx) * 4;
}

Vec4 Texture::GetPixel(int x, int y) const {
  const size_t at = offset(x, y);
  return Vec4(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Vec4& color) {
  const size_t at = offset(x, y);
  pixels_[at] = ToByte(color.x);
  pixels_[at + 1] = ToByte(color.y);
  pixels_[at + 2] = ToByte(color.z);
  pixels_[at + 3] = ToByte(color.w);
  ++revision_;
}

void Texture::Fill(const Vec4& color) {
  const uint8_t rgba[4] = {ToByte(color.x), ToByte(color.y), ToByte(color.z), ToByte(color.w)};
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[i % 4];
  ++revision_;
}

}  // namespace engine
