/*
 * Builds the rider's state machine from clips written in code. Each clip stores rotations as
 * offsets from the seated pose in RiderBody, so a change to that pose carries into the clips.
 * Speed alone drives the transitions, and OnBike is the hub: pulling away and reversing both start
 * from it and return to it. Controller makes the whole set on first use and hands out the same
 * read-only object afterwards.
 */
#include "content/rider/RiderAnimation.h"

#include "content/rider/RiderBody.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "game/moto/MotoAnimController.h"

namespace Ridcore::RiderAnimation {

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorTransition;
namespace math = engine::math;
using Anim = MotoAnimController;

namespace {

// Speeds (m/s) at which the rider changes between standing and riding.
constexpr float kPullAway = 0.5f;
// Lower than kPullAway so the state does not flicker around one speed: at 0.4 a rider at rest
// stays at rest and one who has pulled away stays so.
constexpr float kStopped = 0.3f;
constexpr float kReversing = -0.3f;

// Kept in the World's statics, so each World has its own controller.
struct Cache {
  std::shared_ptr<const engine::AnimatorController> controller;
};

// An unknown name yields the first bone, the hips, instead of an error, so a misspelt bone gets
// keys based on the wrong pose.
const RiderBody::Bone& BoneNamed(const char* name) {
  for (const RiderBody::Bone& bone : RiderBody::Bones()) {
    if (std::string(bone.name) == name) return bone;
  }
  return RiderBody::Bones().front();
}

// Keys of `bone` at the seated pose turned by `delta` (Euler degrees).
void Key(AnimationClip& clip, const char* bone, float time, const engine::Vec3& delta) {
  // The key holds the full local rotation, not the offset: the right thigh is seated at (-72, 0,
  // 12), so a delta of (-3, 0, 1) stores (-75, 0, 13).
  clip.AddRotationKey(bone, time, math::Euler(BoneNamed(bone).seated + delta));
}

// Sitting at rest: a slow breath in the right leg's stance.
std::shared_ptr<AnimationClip> Idle() {
  auto clip = std::make_shared<AnimationClip>(Anim::kIdleClip, 3.0f, true);
  Key(*clip, RiderBody::kRightUpLeg, 0, {0, 0, 0});
  Key(*clip, RiderBody::kRightUpLeg, 1.5f, {-3, 0, 1});
  // Equal to the key at time 0, so the loop closes without a jump; Reverse does the same.
  Key(*clip, RiderBody::kRightUpLeg, 3.0f, {0, 0, 0});
  return clip;
}

// Pulling away: the right boot lifts onto its peg and stays there.
std::shared_ptr<AnimationClip> IdleToStart() {
  auto clip = std::make_shared<AnimationClip>(Anim::kIdleToStartClip, 0.4f, false);
  Key(*clip, RiderBody::kRightUpLeg, 0, {0, 0, 0});
  Key(*clip, RiderBody::kRightUpLeg, 0.4f, {4, 0, -4});
  Key(*clip, RiderBody::kRightLeg, 0, {0, 0, 0});
  Key(*clip, RiderBody::kRightLeg, 0.4f, {6, 0, 0});
  return clip;
}

// Rolling backwards: the right leg paddles.
std::shared_ptr<AnimationClip> Reverse() {
  auto clip = std::make_shared<AnimationClip>(Anim::kReverseClip, 1.2f, true);
  Key(*clip, RiderBody::kRightUpLeg, 0, {10, 0, 6});
  Key(*clip, RiderBody::kRightUpLeg, 0.6f, {-12, 0, 6});
  Key(*clip, RiderBody::kRightUpLeg, 1.2f, {10, 0, 6});
  Key(*clip, RiderBody::kRightLeg, 0, {-10, 0, 0});
  Key(*clip, RiderBody::kRightLeg, 0.6f, {8, 0, 0});
  Key(*clip, RiderBody::kRightLeg, 1.2f, {-10, 0, 0});
  return clip;
}

// A transition with a single test on Speed, blended over 0.2.
AnimatorTransition On(const char* destination, AnimatorConditionMode mode, float threshold) {
  AnimatorTransition t;
  t.destination = destination;
  t.conditions = {AnimatorCondition{Anim::kSpeed, mode, threshold}};
  t.duration = 0.2f;
  return t;
}

std::shared_ptr<const engine::AnimatorController> Make() {
  auto controller = std::make_shared<engine::AnimatorController>("Piloto");
  controller->AddParameter(Anim::kSpeed, engine::AnimatorParameterType::Float);
  controller->AddParameter(Anim::kIsAirborne, engine::AnimatorParameterType::Bool);
  using Mode = AnimatorConditionMode;
  controller->AddState({Anim::kOnBikeState, Idle(), 1, {On("IdleToStart", Mode::Greater, kPullAway),
                                                       On("Reverse", Mode::Less, kReversing)}, {}});
  controller->AddState({"IdleToStart", IdleToStart(), 1, {On(Anim::kOnBikeState, Mode::Less, kStopped)}, {}});
  // Leaves only above 0, although it is entered below -0.3; at -0.1 a rider who was paddling keeps
  // paddling.
  controller->AddState({"Reverse", Reverse(), 1, {On(Anim::kOnBikeState, Mode::Greater, 0)}, {}});
  // No clip, and no transition here leads in or out, so speed alone neither enters nor ends this
  // state.
  controller->AddState({Anim::kOffBikeState, nullptr, 1, {}, {}});
  return controller;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> Controller(engine::World& world) {
  Cache& cache = world.statics<Cache>();
  if (!cache.controller) cache.controller = Make();
  return cache.controller;
}

}  // namespace Ridcore::RiderAnimation
