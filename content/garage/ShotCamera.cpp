/*
 * Turns a Shot into a camera object parented to the holder, placed and aimed in the holder's local
 * frame.
 */
#include "content/garage/ShotCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Ridcore {

engine::Camera& MakeShotCamera(engine::World& world, engine::Transform& holder, const Shot& shot, float depth) {
  engine::GameObject& object = world.CreateGameObject(shot.name, &holder);
  object.transform().setLocalPosition(shot.from);
  // The two points must differ, since their difference is the viewing direction.
  object.transform().setLocalRotation(engine::math::LookRotation(shot.at - shot.from));
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = shot.fieldOfView;
  camera.nearClipPlane = 0.05f;
  camera.depth = depth;
  return camera;
}

}  // namespace Ridcore
