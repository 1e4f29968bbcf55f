#pragma once
// A depth texture the directional light renders its casters into, sampled
// with hardware depth comparison (one tap for hard shadows, filtered taps for
// soft ones).

#include "engine/render/gl/GlObject.h"

namespace engine {

class ShadowMap {
 public:
  explicit ShadowMap(int size);

  // Binds the map as the render target and clears it; the caller restores
  // the previous framebuffer and viewport.
  void beginWrite() const;
  void bind(GLuint unit) const;
  int size() const { return size_; }

 private:
  int size_;
  GlTextureName depth_;
  GlFramebuffer framebuffer_;
};

}  // namespace engine
