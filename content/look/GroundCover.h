#pragma once
// A textured surface laid flush on top of a flat piece of ground, so open
// ground shows grain that moves under the camera (asphalt, grass, concrete)
// instead of one flat colour.

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::GroundCover {

enum class Surface { Asphalt, Grass, Concrete };

// Covers the rectangle [min, max] of x-z at height `y` (world space), as a
// child of `holder` named "Cobertura".
void Lay(engine::World& world, engine::GameObject& holder, Surface surface, const engine::Vec2& min,
         const engine::Vec2& max, float y);

}  // namespace Ridcore::GroundCover
