#pragma once
// One fill range of a lobby row's indicator: the row shows `img` when its
// fill ratio (players / maximum) lies within min..max, both ends included.

#include "engine/ui/Sprite.h"

namespace Ridcore {

struct PlayersIndicator {
  float min = 0;
  float max = 0;
  engine::SpriteRef img;
};

}  // namespace Ridcore
