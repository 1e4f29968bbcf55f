#pragma once
// The garage's preview and close-up cameras: each is placed in its holder's
// frame, looking from one point at another.

#include "engine/math/Math.h"

namespace engine {
class Camera;
class Transform;
class World;
}  // namespace engine

namespace Ridcore {

struct Shot {
  const char* name;
  engine::Vec3 from, at;  // in the holder's frame
  float fieldOfView;
};

// A camera object named after the shot under `holder`, drawn at `depth`.
engine::Camera& MakeShotCamera(engine::World& world, engine::Transform& holder, const Shot& shot, float depth);

}  // namespace Ridcore
