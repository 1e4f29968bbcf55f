/*
 * Builds a small self-contained scene for trying the on-foot controls. Static boxes make up the
 * surroundings, then the camera and the character are created and linked to each other, and the
 * HUD, tutorial and hint volume follow. The solid boxes are placed so that the walking surface is
 * at y = 0, where the character's feet start.
 */
#include "content/onfoot/OnFootTestScene.h"

#include <string>

#include "content/StaticBox.h"
#include "content/Visuals.h"
#include "content/look/Daylight.h"
#include "content/look/GroundCover.h"
#include "content/onfoot/OnFootCharacter.h"
#include "content/onfoot/OnFootHud.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/ui/EventSystem.h"
#include "game/common/Tags.h"
#include "game/onfoot/ControlsTutorial.h"
#include "game/onfoot/HintManagement.h"
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"

namespace Ridcore::OnFootTestScene {

using engine::GameObject;
using engine::Vec3;
namespace math = engine::math;

namespace {

GameObject& Box(engine::World& world, const std::string& name, const Vec3& centre, const Vec3& size,
               const engine::Vec4& colour) {
  return StaticBox(world, name, "onfoot." + name, centre, math::kIdentity, size, colour);
}

}  // namespace

void Build(engine::World& world) {
  world.system<engine::EventSystem>();

  // The slab is 1 m thick and centred at -0.5, so its top is at y = 0.
  GameObject& ground = Box(world, kGround, {0, -0.5f, 0}, {kGroundSize, 1, kGroundSize}, {0.35f, 0.45f, 0.3f, 1});
  ground.setTag(Tags::kGround);
  GroundCover::Lay(world, ground, GroundCover::Surface::Asphalt, engine::Vec2(-kGroundSize * 0.5f),
                   engine::Vec2(kGroundSize * 0.5f), 0.005f);
  Daylight::Apply(world);
  Box(world, kWall, kWallCentre, kWallSize, {0.72f, 0.7f, 0.66f, 1});
  const engine::Vec4 crate{0.55f, 0.38f, 0.2f, 1};
  Box(world, "Caixa 1", {6, 0.5f, 14}, {1, 1, 1}, crate);
  Box(world, "Caixa 2", {7.2f, 0.5f, 14.4f}, {1, 1, 1}, crate);
  // Rests on the other two: its underside is at y = 1, their top, and its x range of 6.1 to 7.1
  // bridges the 0.2 m gap between them.
  Box(world, "Caixa 3", {6.6f, 1.5f, 14.2f}, {1, 1, 1}, crate);
  Box(world, "Muro", {-8, 0.6f, 20}, {6, 1.2f, 0.6f}, {0.62f, 0.6f, 0.58f, 1});

  GameObject& camera = world.CreateGameObject("Main Camera");
  camera.setTag(Tags::kMainCamera);
  camera.AddComponent<engine::Camera>();
  auto& orbit = camera.AddComponent<ThirdPersonOrbitCamBasicMobile>();
  // Camera and character refer to each other: the character needs the camera's transform when
  // built, so the orbit camera gets its player only afterwards.
  GameObject& character = OnFootCharacter::Build(world, {0, 0, 0}, 0, camera.transform());
  orbit.player = engine::Handle<engine::Transform>(character.transform());

  OnFootHud::Build(world);

  GameObject& tutorial = world.CreateGameObject(kTutorial);
  tutorial.setTag("GameController");
  tutorial.AddComponent<ControlsTutorial>();
  GameObject& hint = world.CreateGameObject(kHint);
  // With the size below, the volume covers x -3 to 3, y 0 to 2 and z 4 to 8, so a character
  // walking straight ahead from the start enters it after about 4 m.
  hint.transform().setPosition({0, 1, 6});
  auto& volume = hint.AddComponent<engine::BoxCollider>();
  volume.setSize({6, 2, 4});
  // A trigger reports the character without blocking the way.
  volume.setIsTrigger(true);
  auto& text = hint.AddComponent<HintManagement>();
  text.message = "Use o analógico da esquerda para andar e o da direita para olhar em volta.";
  text.message2 = "Segure Correr enquanto anda para correr mais rápido.";
  // The same input name as the HUD's Sprint button.
  text.changeMessageButton = "Sprint";
}

}  // namespace Ridcore::OnFootTestScene
