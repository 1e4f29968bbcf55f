#pragma once
// The parts of a bike that its controller moves and reads, set in the bike
// template. The second front wheel exists only when both of its fields are set.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

struct MotoGeometry {
  // Handlebar: its local rotation is the steering; the front physics wheel copies its world rotation.
  engine::Handle<engine::GameObject> handles;
  // Front visual wheel: its first child is the spinning rim; origin of the front wheelie ray.
  engine::Handle<engine::GameObject> fVisualWheel;
  // Rear visual wheel: origin of the rear wheelie ray.
  engine::Handle<engine::GameObject> rVisualWheel;
  // Front physics wheel: rigid body, configurable joint and sphere collider.
  engine::Handle<engine::GameObject> fPhysicsWheel;
  // Rear physics wheel: rigid body, configurable joint and sphere collider; the driven wheel.
  engine::Handle<engine::GameObject> rPhysicsWheel;
  // Throttle grip, rolled while the throttle is open.
  engine::Handle<engine::GameObject> HandleHandRotationObj;
  // Optional second front wheel: visual part and physics part (rigid body, configurable joint).
  engine::Handle<engine::GameObject> secondaryFVisualWheel;
  engine::Handle<engine::GameObject> secondaryFPhysicsWheel;

  bool hasSecondaryFrontWheel() const { return secondaryFVisualWheel.alive() && secondaryFPhysicsWheel.alive(); }
};

}  // namespace Ridcore
