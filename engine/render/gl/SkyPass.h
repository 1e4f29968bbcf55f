#pragma once
// Paints a camera's viewport with the sky gradient (zenith, horizon, ground
// below the horizon) and a glow around the sun, behind everything: drawn at
// the far plane after the opaque meshes, it shades only the pixels they left
// empty, and writes no depth.

#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/RenderStats.h"

namespace engine {

class SkyPass {
 public:
  SkyPass();

  void draw(const CameraPass& pass, const SkyParams& sky, const LightParams& sun, RenderStats& stats);

 private:
  GlProgram program_;
  GlVertexArray empty_;  // the full-screen triangle comes from the vertex index
};

}  // namespace engine
