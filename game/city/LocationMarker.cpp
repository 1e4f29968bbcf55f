/*
 * Keeps a screen marker over a world target. Start hides the image, sizes its rectangle and fills
 * in a missing primary camera. Update then picks a usable camera, goes through the players and
 * hands the projected point to place(), which clamps it to the screen. The image is switched once,
 * after the loop, so players who disagree do not toggle it within a frame.
 */
#include "game/city/LocationMarker.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Ridcore {

namespace math = engine::math;

float LocationMarker::ClampLowFirst(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

void LocationMarker::Start() {
  engine::Image* image = markerImage.get();
  if (image) image->gameObject().SetActive(false);
  markerRectTransform.reset(image ? image->gameObject().GetComponent<engine::RectTransform>() : nullptr);
  if (engine::RectTransform* rect = markerRectTransform.get()) rect->setSizeDelta(fixedSize);
  if (!primaryCamera) primaryCamera.reset(engine::Camera::main(world()));
}

engine::Camera* LocationMarker::activeCamera() const {
  for (const auto* camera : {&primaryCamera, &secondaryCamera}) {
    engine::Camera* c = camera->get();
    if (c && c->gameObject().activeInHierarchy()) return c;
  }
  return nullptr;
}

void LocationMarker::Update() {
  engine::Image* image = markerImage.get();
  engine::Camera* camera = activeCamera();
  if (!camera) {
    if (image) image->gameObject().SetActive(false);
    return;
  }
  const engine::Transform* goal = target.get();
  if (players.empty() || !goal || !image) return;

  bool decided = false;
  bool shown = false;
  for (const auto& entry : players) {
    const engine::Transform* rider = entry.get();
    if (!rider) continue;
    // Dead entries are skipped above and leave the verdict alone, so the last live player is the
    // one that counts.
    decided = true;
    shown = false;
    if (math::Distance(rider->position(), goal->position()) <= displayDistance) continue;
    const engine::Vec3 screenPoint = camera->WorldToScreenPoint(goal->position());
    if (screenPoint.z <= 0) continue;
    place(screenPoint);
    shown = true;
  }
  // If no entry is alive, `decided` is still false and the marker is hidden.
  image->gameObject().SetActive(decided && shown);
}

void LocationMarker::place(const engine::Vec3& screenPoint) {
  engine::RectTransform* rect = markerRectTransform.get();
  if (!rect) return;
  const engine::Input* input = world().findSystem<engine::Input>();
  // Without an Input system, the limits come from a default Screen.
  const engine::Screen screen = input ? input->screen() : engine::Screen();
  // The marker's size on screen: its rectangle as the canvas scales it.
  const engine::Rect onScreen = rect->screenRect();
  const engine::Vec2 size(onScreen.width, onScreen.height);
  // Half the marker's width is kept free at each side: a marker 100 pixels wide on an 800-pixel
  // screen stays between x = 50 and x = 750.
  const float x = ClampLowFirst(screenPoint.x, size.x / 2, static_cast<float>(screen.width()) - size.x / 2);
  const float y = ClampLowFirst(screenPoint.y, size.y / 2, static_cast<float>(screen.height()) - size.y / 2);
  rect->transform().setPosition({x, y, screenPoint.z});
}

}  // namespace Ridcore
