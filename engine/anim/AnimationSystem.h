#pragma once
// Runs the World's animators and rigs.
//
// In each frame's animation hook (after Update and the routines, before
// LateUpdate): rig-driven transforms return to their built pose, every
// enabled animator evaluates (states, pose, root motion without a hook),
// then every rig builder solves its layers.
// In each fixed step: animators with a root-motion hook receive their
// velocity. The system's order (-100) puts that before the physics step.

#include <cstddef>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class Animator;
class RigBuilder;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  int order() const override { return SystemOrder::kAnimation; }
  void onFixedStep(float fixedDelta) override;
  void onAnimate(float deltaTime) override;

  // Registration by the components while they are enabled and active.
  void add(Animator& animator);
  void remove(Animator& animator);
  void add(RigBuilder& builder);
  void remove(RigBuilder& builder);

  size_t animatorCount() const { return animators_.size(); }
  World& world() const { return world_; }

 private:
  World& world_;
  std::vector<Animator*> animators_;
  std::vector<RigBuilder*> builders_;
  std::vector<Animator*> hookSnapshot_;
};

}  // namespace engine
