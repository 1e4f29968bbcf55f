/*
 * Places the rig on the held bike and then fits its cameras to the open part of the screen, once
 * on enable and again in each LateUpdate. With no bike held the rig keeps its last pose, though
 * the cameras are still fitted.
 */
#include "content/garage/WorkshopRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/garage/AcionarBotao.h"

namespace Ridcore {

void WorkshopRig::OnEnable() {
  follow();
  fitViews();
}

void WorkshopRig::LateUpdate() {
  follow();
  fitViews();
}

void WorkshopRig::fitViews() {
  const engine::Canvas* canvas = frame.get();
  if (!canvas) return;
  const engine::Screen& screen = world().system<engine::Input>().screen();
  const float scale = canvas->scaleFactor();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  // Margins go from canvas units to pixels to a fraction: left 480 at scale 1 on a screen 1920
  // wide gives x0 = 0.25. The limits keep the view at least 0.05 wide and 0.1 high when the
  // margins outgrow a small screen.
  const float x0 = std::min(left * scale / w, 0.9f);
  const float x1 = std::max(1 - right * scale / w, x0 + 0.05f);
  const float y1 = std::max(1 - top * scale / h, 0.1f);
  for (const auto& handle : cameras) {
    if (engine::Camera* camera = handle.get()) camera->rect = {x0, 0, x1 - x0, y1};
  }
}

void WorkshopRig::follow() {
  const AcionarBotao* holder = booth.get();
  const engine::Rigidbody* body = holder ? holder->motoRigidbody.get() : nullptr;
  if (!body) return;
  const engine::Transform& bike = body->transform();
  const engine::Vec3 forward = bike.forward();
  const float heading = std::atan2(forward.x, forward.z) * engine::math::kRad2Deg;
  transform().SetPositionAndRotation(bike.position(), engine::math::Euler(0, heading, 0));
}

}  // namespace Ridcore
