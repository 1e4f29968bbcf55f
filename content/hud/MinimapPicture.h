#pragma once
// Paints the minimap's picture from the scene once every object of it is
// built (at start): the scene seen from above over the map's square, bikes,
// beacons and other moving things left out.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class RawImage;
}

namespace Ridcore {

class MinimapPicture : public engine::Behaviour {
 public:
  explicit MinimapPicture(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::RawImage> picture;
  engine::Vec2 worldCorner{-250, -250};
  float worldSide = 500;
  int pixels = 512;

 protected:
  void Start() override;
};

}  // namespace Ridcore
