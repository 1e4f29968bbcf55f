/*
 * Uploads RGBA images or single-channel coverage into a GL texture, builds its mipmaps and sets
 * its sampling. Both paths check the data size against the dimensions first and fall back to a
 * single texel, so the texture can be sampled even when its input is unusable.
 */
#include "engine/render/gl/GlTexture.h"

#include <vector>

namespace engine {

namespace {

void setSampling(bool repeat, bool smooth) {
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Both minification filters read mipmaps, so a texture without its full chain would be
  // incomplete; each upload therefore generates the chain again.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace

GlTexture::GlTexture(const TextureSource& source) { upload(source); }

GlTexture::GlTexture(int width, int height, std::span<const uint8_t> coverage) {
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  // Coverage rows are packed at one byte per texel. With GL's default alignment of 4, a row of
  // width 5 would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool complete = width > 0 && height > 0 && coverage.size() >= static_cast<size_t>(width) * height;
  const uint8_t blank = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, complete ? width : 1, complete ? height : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
               complete ? coverage.data() : &blank);
  glGenerateMipmap(GL_TEXTURE_2D);
  setSampling(false, true);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlTexture::upload(const TextureSource& source) {
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Negative dimensions count as zero, which selects the fallback below; a 2 by 3 image needs 2 *
  // 3 * 4 = 24 bytes.
  const size_t needed = static_cast<size_t>(source.width > 0 ? source.width : 0) *
                        static_cast<size_t>(source.height > 0 ? source.height : 0) * 4;
  if (needed == 0 || source.rgba.size() < needed) {
    // A missing or short image draws as white rather than reading past its end.
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width, source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 source.rgba.data());
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  setSampling(source.repeat, source.smooth);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlTexture::bind(GLuint unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture_.name());
}

}  // namespace engine
