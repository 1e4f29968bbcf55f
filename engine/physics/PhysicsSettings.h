#pragma once
// World-wide physics settings of one PhysicsWorld. Read at every fixed step,
// so changes apply from the next step.

#include <array>
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  // Solver iterations of contacts, and the default of each body's joints.
  int defaultSolverIterations = 10;
  // Relative normal speeds below this bounce with no restitution.
  float bounceThreshold = 2.0f;
  // A body falls asleep after 2 s below both speeds (m/s, rad/s).
  float sleepLinearSpeed = 0.05f;
  float sleepAngularSpeed = 0.05f;
  // Contacts closer than this count as touching for the contact callbacks.
  float contactOffset = 0.01f;
  // Whether queries report trigger colliders when they are not told.
  bool queriesHitTriggers = true;
  // Row n: the layers that layer n collides with (all, to begin with).
  std::array<LayerMask, 32> layerCollisionMasks = [] {
    std::array<LayerMask, 32> all{};
    all.fill(kAllLayers);
    return all;
  }();
  // The material of colliders without one.
  PhysicMaterial defaultMaterial{"Default"};
};

}  // namespace engine
