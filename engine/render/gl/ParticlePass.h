#pragma once
// Draws a camera's particle batches as blended, camera-facing billboards
// that test against the scene's depth without writing it.

#include <vector>

#include "engine/render/gl/BillboardGeometry.h"
#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/RenderStats.h"

namespace engine {

class ParticlePass {
 public:
  explicit ParticlePass(GlTextureCache& textures);

  void draw(const CameraPass& pass, RenderStats& stats);

 private:
  GlTextureCache& textures_;
  GlProgram program_;
  GlStreamBuffer stream_;
  std::vector<BillboardVertex> vertices_;
};

}  // namespace engine
