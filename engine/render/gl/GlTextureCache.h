#pragma once
// Textures of the rendering model on the GPU, shared by every pass.

#include "engine/render/gl/DrawSources.h"
#include "engine/render/gl/GlResourceCache.h"
#include "engine/render/gl/GlTexture.h"

namespace engine {

using GlTextureCache = GlResourceCache<GlTexture, TextureSource>;

}  // namespace engine
