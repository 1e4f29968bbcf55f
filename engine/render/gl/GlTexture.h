#pragma once
// A 2D texture on the GPU: RGBA8 images or single-channel coverage (the font
// atlas), with mipmaps for smooth minification.

#include <cstdint>
#include <span>

#include "engine/render/gl/DrawSources.h"
#include "engine/render/gl/GlObject.h"

namespace engine {

class GlTexture {
 public:
  explicit GlTexture(const TextureSource& source);
  // Single-channel coverage, rows in the order given.
  GlTexture(int width, int height, std::span<const uint8_t> coverage);

  void upload(const TextureSource& source);
  void bind(GLuint unit) const;
  GLuint name() const { return texture_.name(); }

 private:
  GlTextureName texture_;
};

}  // namespace engine
