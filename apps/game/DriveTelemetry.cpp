#include "apps/game/DriveTelemetry.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoRagdoll.h"

namespace Ridcore {

namespace math = engine::math;

std::string DriveTelemetry::Header() {
  return "# t(s) speed(m/s) gear ratio roll(deg, + left down) pitch(deg, + nose up) wheelie airborne fallen";
}

std::optional<std::string> DriveTelemetry::sample(engine::World& world) {
  const double now = world.time().time();
  if (now + 1e-9 < next_) return std::nullopt;
  next_ = (std::floor(now / interval_ + 1e-9) + 1) * interval_;
  return Line(world);
}

std::string DriveTelemetry::Line(engine::World& world) {
  char text[200];
  const double now = world.time().time();
  const ControladorDaMoto* bike = ControladorDaMoto::Owner(world);
  if (!bike) {
    std::snprintf(text, sizeof text, "t=%.2f no bike", now);
    return text;
  }
  const float speed = bike->rb ? math::Magnitude(bike->rb->velocity()) : 0.0f;
  const engine::Vec3 e = bike->transform().eulerAngles();
  const auto* crash = bike->GetComponent<MotoRagdoll>();
  std::snprintf(text, sizeof text,
                "t=%.2f speed=%.2f gear=%d ratio=%.2f roll=%.1f pitch=%.1f wheelie=%d airborne=%d fallen=%d",
                now, speed, bike->engineSettings.currentGear, bike->engineSettings.gearRatio,
                math::SignedAngle180(e.z), -math::SignedAngle180(e.x), bike->isOnWheelie ? 1 : 0,
                bike->isAirborne ? 1 : 0, crash && crash->dislodged.value() ? 1 : 0);
  return text;
}

}  // namespace Ridcore
