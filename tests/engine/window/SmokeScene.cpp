/*
 * Fills a World with a tagged camera, a directional sun and two coloured boxes, so that the smoke
 * test can predict what each screen point shows. The light is returned so that a test can change
 * its shadow mode between frames.
 */
#include "SmokeScene.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace engine::testing {

namespace {

void addBox(World& world, const char* name, const Vec3& position, const Vec3& size, const Vec4& color) {
  auto material = std::make_shared<Material>(name);
  material->setColor(color);
  GameObject& box = world.CreateGameObject(name);
  box.transform().setPosition(position);
  box.AddComponent<MeshFilter>(primitives::Box(size));
  box.AddComponent<MeshRenderer>(material);
}

}  // namespace

Light& buildLitBoxScene(World& world) {
  GameObject& camera = world.CreateGameObject("Camera");
  // The smoke test finds this camera through Camera::main, not by name.
  camera.setTag(Camera::kMainCameraTag);
  camera.transform().setPosition({2, 8, -4});
  camera.transform().LookAt({0, 0.5f, 0});
  camera.AddComponent<Camera>();

  GameObject& sun = world.CreateGameObject("Sun");
  sun.transform().setRotation(math::LookRotation({0.4f, -1, 0.6f}));
  Light& light = sun.AddComponent<Light>();
  light.shadows = LightShadows::Soft;

  addBox(world, "Box", {0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.2f, 0.1f, 1});
  // Centre -0.05 plus half of 0.1 puts the top at y = 0, where the red box's underside also lies
  // (0.5 - 0.5).
  addBox(world, "Ground", {0, -0.05f, 0}, {12, 0.1f, 12}, {0.7f, 0.7f, 0.7f, 1});
  return light;
}

}  // namespace engine::testing
