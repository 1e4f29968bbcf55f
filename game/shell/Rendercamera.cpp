/*
 * Collects the tagged cameras once at start, then each frame copies the slider's value to their
 * far clips, to a float shared through the World and to the preferences. Without a slider, Start
 * and Update do nothing.
 */
#include "game/shell/Rendercamera.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

namespace {

struct Shared {
  float distanciaMaxCamera = 0;
};

}  // namespace

float& Rendercamera::distanciaMaxCamera(engine::World& world) { return world.statics<Shared>().distanciaMaxCamera; }

void Rendercamera::Start() {
  if (!slider) return;
  slider->setValue(engine::Prefs(world()).GetFloat(PrefKeys::kFarClip, 0));
  // Read back because the slider clamps what it is given: with nothing stored it gets 0, which a
  // range from 50 turns into 50.
  distanciaMaxCamera(world()) = slider->value();
  cameras.clear();
  const engine::Camera* mainCamera = engine::Camera::main(world());
  for (const std::string& tag : cameraTags) {
    for (engine::GameObject* object : world().FindGameObjectsWithTag(tag)) {
      engine::Camera* camera = object->GetComponent<engine::Camera>();
      if (!camera || camera == mainCamera) continue;
      // An object found under two tags adds its camera once.
      if (std::find(cameras.begin(), cameras.end(), camera) == cameras.end()) cameras.emplace_back(camera);
    }
  }
  if (cameras.empty()) world().log().warning("Nenhuma câmera encontrada com as tags fornecidas.");
}

void Rendercamera::Update() {
  if (!slider) return;
  const float value = slider->value();
  for (const auto& camera : cameras) {
    if (engine::Camera* live = camera.get()) live->farClipPlane = value;
  }
  distanciaMaxCamera(world()) = value;
  engine::Prefs(world()).SetFloat(PrefKeys::kFarClip, value);
}

}  // namespace Ridcore
