#pragma once
// The garage behind the menu: a round plinth on a tiled floor under the
// daylight sky, with the showroom bikes standing on the plinth one at a time.

#include "content/look/BikeModel.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::Showroom {

// The colours of carousel bike `index` (bike 0 red, bike 1 blue, then round
// again).
BikePaint PaintOf(int index);

// The floor, the plinth and the light.
void Build(engine::World& world);
// Carousel bike `index` standing on the plinth ("MotoVitrine<index>").
engine::GameObject& BikeOnShow(engine::World& world, int index);

}  // namespace Ridcore::Showroom
