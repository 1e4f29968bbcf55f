#pragma once
// The UI shows the engine's textures (engine/render/Texture.h: RGBA pixels
// with a revision) by shared reference. It only stores and hands on these
// references, never reads the pixels, so the declaration is all it needs.

#include <memory>

namespace engine {

class Texture;
using TextureRef = std::shared_ptr<const Texture>;

}  // namespace engine
