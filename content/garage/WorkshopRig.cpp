#include "content/garage/WorkshopRig.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/garage/AcionarBotao.h"

namespace Ridcore {

void WorkshopRig::OnEnable() { follow(); }
void WorkshopRig::LateUpdate() { follow(); }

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
