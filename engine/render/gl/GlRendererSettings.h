#pragma once
// Start-up settings of the GL renderer.

#include <cstdint>
#include <string>

#include "engine/render/gl/FontAtlas.h"

namespace engine {

struct GlRendererSettings {
  std::string fontPath = FontAtlas::kDefaultFontPath;
  float fontPixelHeight = 48;
  // GPU copies of meshes and textures not drawn for this many frames are freed.
  uint64_t keepUnusedFrames = 300;
};

}  // namespace engine
