/*
 * Lays out a driving ground in a fixed order: the grass-covered floor and its daylight, the tilted
 * slab, then the quad with the main camera as its child. The quad comes from the world's
 * templates, so QuadTemplate::Register has to run before Build for it to appear.
 */
#include "content/quad/QuadTestScene.h"

#include "content/StaticBox.h"
#include "content/look/Daylight.h"
#include "content/look/GroundCover.h"
#include "content/quad/QuadTemplate.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/Tags.h"

namespace Ridcore::QuadTestScene {

using engine::GameObject;
using engine::Vec3;
namespace math = engine::math;

void Build(engine::World& world) {
  // One unit thick and centred at -0.5, so its top face is at y = 0, the level kRestHeight counts
  // from.
  GameObject& ground = StaticBox(world, kGround, "quadteste.chao", {0, -0.5f, 0}, math::kIdentity,
                                 {kGroundSize, 1, kGroundSize}, {0.45f, 0.36f, 0.25f, 1});
  ground.setTag(Tags::kGround);
  GroundCover::Lay(world, ground, GroundCover::Surface::Grass, engine::Vec2(-kGroundSize * 0.5f),
                   engine::Vec2(kGroundSize * 0.5f), 0.005f);
  Daylight::Apply(world);

  // A slab tilted about z: its top face falls toward +x and rises out of the
  // ground toward -x, so the quad can drive along it leaning sideways.
  const float thickness = 1;
  const engine::Quat tilt = math::Euler(0, 0, -kSlopeAngle);
  // Moving the centre half a thickness down the slab's own up axis puts the top face, not the
  // middle, through kSlopeCentre. Across the width of 8 that face runs from about 1.37 above the
  // ground to 1.37 below it.
  StaticBox(world, kSlope, "quadteste.encosta", kSlopeCentre - math::Rotate(tilt, math::kUp) * (thickness * 0.5f),
            tilt, {kSlopeWidth, thickness, kSlopeLength}, {0.72f, 0.62f, 0.46f, 1});

  GameObject* quad = world.Instantiate(QuadTemplate::kQuad, {0, QuadTemplate::kRestHeight, 0}, math::kIdentity);
  // Without a quad the camera is still made, with no parent.
  GameObject& camera = world.CreateGameObject("Main Camera", quad ? &quad->transform() : nullptr);
  camera.setTag(Tags::kMainCamera);
  camera.transform().setLocalPosition({-2.2f, 1.6f, -3.6f});
  camera.transform().setLocalRotation(math::Euler(16, 30, 0));
  camera.AddComponent<engine::Camera>();
}

}  // namespace Ridcore::QuadTestScene
