#pragma once
// Surface properties of a collider, shared between colliders through
// std::shared_ptr. Contacts read the current values at every physics step,
// so edits take effect in the next step.
//
// Combining two materials: when the two combine modes differ, the one with
// the higher priority wins (Average < Minimum < Multiply < Maximum). Friction
// uses the static value while the contact's sliding speed is below 1 cm/s and
// the dynamic value otherwise.

#include <string>

namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace engine
