#pragma once
// A region of a texture shown by an Image, shared by reference.

#include <memory>
#include <string>

#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine {

struct Sprite {
  std::string name;
  TextureRef texture;
  Rect rect;  // in texture pixels
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
