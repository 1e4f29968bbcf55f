#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/RigBuilder.h"

namespace engine {

void AnimationSystem::add(Animator& animator) { animators_.push_back(&animator); }
void AnimationSystem::remove(Animator& animator) { std::erase(animators_, &animator); }
void AnimationSystem::add(RigBuilder& builder) { builders_.push_back(&builder); }
void AnimationSystem::remove(RigBuilder& builder) { std::erase(builders_, &builder); }

void AnimationSystem::onFixedStep(float /*fixedDelta*/) {
  // Hooks run game code that may switch animators off; objects outlive the
  // frame, so a snapshot stays valid and is re-checked before each call.
  hookSnapshot_ = animators_;
  for (Animator* animator : hookSnapshot_) {
    if (animator->isActiveAndEnabled()) animator->deliverRootMotion();
  }
}

void AnimationSystem::onAnimate(float deltaTime) {
  for (RigBuilder* builder : builders_) builder->restoreDrivenPose();
  for (Animator* animator : animators_) animator->evaluate(deltaTime);
  for (RigBuilder* builder : builders_) builder->solve();
}

}  // namespace engine
