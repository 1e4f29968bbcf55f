/*
 * Samples the local bike's state and formats it as text. sample() decides whether a line is due
 * and leaves the formatting to line(), which also remembers the last scene name it wrote. Calling
 * line() directly therefore uses up a scene change that the next sample would have reported.
 */
#include "apps/game/DriveTelemetry.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoRagdoll.h"

namespace Ridcore {

namespace math = engine::math;

std::string DriveTelemetry::Header() {
  return "# t=game time (s); speed=along the heading (m/s, - backwards); gear (0 in a clutch pause); "
         "ratio=place within the gear (0..1); roll (deg, + left side down); pitch (deg, + nose up); "
         "wheelie, airborne, fallen (0/1; fallen: the rider is down); x, z=place on the ground (m); heading (deg, 0 = +z, 90 = +x); "
         "scene=name, on the first line after it changes";
}

std::optional<std::string> DriveTelemetry::sample(engine::World& world) {
  const double now = world.time().time();
  // The small tolerance lets a sum of frame steps that ends a rounding error short of 0.5 still
  // count as 0.5.
  if (now + 1e-9 < next_) return std::nullopt;
  // Picks the next multiple of the interval after now: at 1.73 with 0.5 s steps, floor(3.46) + 1 =
  // 4 gives 2.0. Samples thus stay on the grid after a long frame.
  next_ = (std::floor(now / interval_ + 1e-9) + 1) * interval_;
  return line(world);
}

std::string DriveTelemetry::line(engine::World& world) {
  char text[256];
  const double now = world.time().time();
  const ControladorDaMoto* bike = ControladorDaMoto::Owner(world);
  if (!bike) {
    std::snprintf(text, sizeof text, "t=%.2f no bike", now);
  } else {
    const engine::Transform& t = bike->transform();
    const engine::Vec3 forward = t.forward();
    const float speed = bike->rb ? math::Dot(bike->rb->velocity(), forward) : 0.0f;
    const float heading = std::atan2(forward.x, forward.z) * math::kRad2Deg;
    const engine::Vec3 e = t.eulerAngles();
    const engine::Vec3 p = t.position();
    const auto* crash = bike->GetComponent<MotoRagdoll>();
    std::snprintf(text, sizeof text,
                  "t=%.2f speed=%.2f gear=%d ratio=%.2f roll=%.1f pitch=%.1f wheelie=%d airborne=%d fallen=%d "
                  "x=%.2f z=%.2f heading=%.1f",
                  now, speed, bike->engineSettings.currentGear, bike->engineSettings.gearRatio,
                  math::SignedAngle180(e.z), -math::SignedAngle180(e.x), bike->isOnWheelie ? 1 : 0,
                  bike->isAirborne ? 1 : 0, crash && crash->dislodged.value() ? 1 : 0, p.x, p.z, heading);
  }
  // The scene name is added to the string, not to the fixed buffer, so a long name is not cut off.
  std::string out = text;
  const engine::Scene* scene = world.scenes().activeScene();
  const std::string name = scene ? scene->name() : std::string();
  if (!scene_ || *scene_ != name) {
    scene_ = name;
    out += " scene=" + (name.empty() ? std::string("(none)") : name);
  }
  return out;
}

}  // namespace Ridcore
