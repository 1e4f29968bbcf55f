#pragma once
// The GL layer's view of a UI texture (pixels referenced, not copied; the
// texture must outlive the returned record's use).

#include <memory>

#include "engine/render/gl/DrawSources.h"

namespace engine {

class Texture;

TextureSource uiTextureSource(const std::shared_ptr<const Texture>& texture);

}  // namespace engine
