#pragma once
// The look of a motorbike on a bike template's skeleton: a tank and tail in
// the paint colour, a dark frame with the engine block and swingarm, a
// seat, chrome forks, handlebar and exhaust, a headlight and a tail light,
// and wheels with tyres, rims and spokes (the spokes show the wheels turn).
//
// The template keeps its own objects (the controller and the suspension
// drive them); the model only hangs meshes on them: the body on the root,
// the bar, upper fork tubes and headlight on the handlebar (they steer with
// it), the lower fork legs and front mudguard on the fork's holder (it
// steers and rides the fork travel), the swingarm on its holder at the
// pivot, the rear shock's coil on its holder (squeezed along its own y) and
// a wheel on each rim (it spins). Parts of one material are merged, so a
// bike draws in a few calls. Geometry follows the street bike's frame: the
// origin at the rear axle, the front axle `wheelbase` ahead, both axles
// `wheelRadius` above the ground, the handlebar `handlebarHeight` above the
// front axle.

#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore {

// The colours of one bike.
struct BikePaint {
  engine::Vec4 body{0.78f, 0.1f, 0.08f, 1};    // tank, tail and mudguards
  engine::Vec4 trim{0.95f, 0.95f, 0.95f, 1};   // stripe on the tank and tail
  engine::Vec4 frame{0.16f, 0.16f, 0.18f, 1};  // frame, engine, swingarm
  engine::Vec4 seat{0.07f, 0.07f, 0.08f, 1};
  engine::Vec4 rim{0.75f, 0.75f, 0.78f, 1};
};

struct BikeShape {
  float wheelRadius = 0.32f;
  float wheelbase = 1.9f;
  float handlebarHeight = 0.68f;
};

struct BikeParts {
  engine::GameObject& root;
  engine::GameObject& handlebar;
  engine::GameObject& frontRim;
  engine::GameObject& rearRim;
  // At the front axle, turned like the handlebar.
  engine::GameObject& forkLegs;
  // At SwingArmPivot, unturned at rest.
  engine::GameObject& swingArm;
  // A child of the root; Dress places it at the shock's top mount with its
  // y along the shock and scaled kSpringScale in y (its rest pose).
  engine::GameObject& spring;
};

namespace BikeModel {

// The rest y scale of the shock's holder: squeezing it by up to 1 leaves
// 1 - 1 / kSpringScale of the coil's length.
inline constexpr float kSpringScale = 2.5f;

// The swingarm's pivot on the frame, in the root's space.
engine::Vec3 SwingArmPivot(const BikeShape& shape = {});

void Dress(engine::World& world, const BikeParts& parts, const BikePaint& paint, const BikeShape& shape = {});

// A standing model with nothing to drive it (the garage's showroom): its
// origin on the ground under the middle of the wheelbase, facing +z.
engine::GameObject& Showpiece(engine::World& world, const std::string& name, const BikePaint& paint,
                              const BikeShape& shape = {});

}  // namespace BikeModel
}  // namespace Ridcore
