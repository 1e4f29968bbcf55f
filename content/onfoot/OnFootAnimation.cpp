/*
 * Builds the walking character's animator controller from code, with no animation assets. Small
 * pose lists become looping or one-shot clips, each clip is paired with a root motion term and
 * outgoing transitions to make a state, and the finished state machine is kept per World. The
 * speed states form a chain that is climbed one link at a time, while flying, aiming and jumping
 * are entered from any state and fall back to Idle. State names, parameter names and transition
 * destinations are plain strings that must match each other exactly.
 */
#include "content/onfoot/OnFootAnimation.h"

#include <string>
#include <vector>

#include "content/rider/RiderBody.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"

namespace Ridcore::OnFootAnimation {

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;
using engine::AnimatorState;
using engine::AnimatorTransition;
using engine::Vec3;
namespace math = engine::math;

namespace {

// Held in the World's statics, so the controller is made once for each World and lives with it.
struct Cache {
  std::shared_ptr<const engine::AnimatorController> controller;
};

// One bone's pose at a key: Euler degrees from the standing rest pose.
struct BonePose {
  // Not owned: the name must stay valid until Clip has handed it to AddRotationKey.
  const char* bone;
  Vec3 euler;
};

// A clip through the given poses, evenly spread over `length`, the last
// pose repeated at the end of a looping clip so it closes smoothly.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop,
                                    const std::vector<std::vector<BonePose>>& keys) {
  // A looping clip needs at least one key list, since k % count below would divide by zero.
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  const size_t count = keys.size();
  // Runs one step past the last pose: at k == count a looping clip takes keys[0] again at time
  // `length`, and a one-shot clip stops before it.
  for (size_t k = 0; k <= count; ++k) {
    if (k == count && !loop) break;
    // A loop divides its length by count, leaving room for the closing key; a one-shot divides by
    // count - 1, so its last pose lands on the end. Idle's 2 poses over 3 s give keys at 0, 1.5
    // and 3 s; Jump's 2 poses over 0.5 s give 0 and 0.5 s. The count > 1 test also keeps a single
    // one-shot pose from dividing by zero.
    const float time = count > 1 ? length * static_cast<float>(k) / static_cast<float>(loop ? count : count - 1) : 0;
    for (const BonePose& pose : keys[k % count]) clip->AddRotationKey(pose.bone, time, math::Euler(pose.euler));
  }
  return clip;
}

// A stride: legs and arms swing opposite, knees bend on the back swing.
std::vector<std::vector<BonePose>> Stride(float legSwing, float knee, float armSwing, float lean) {
  using namespace RiderBody;
  // `s` runs from 1 (left leg forward) to -1 (right leg forward); a negative x angle swings a limb
  // forward. A knee takes the full bend only while its leg is behind, otherwise a fifth of it:
  // with Run's 70 degrees, 70 behind and 14 in front or passing. The forearms hold one bend
  // through the stride, -33.5 degrees for Run's arm swing of 45.
  auto phase = [&](float s) {
    return std::vector<BonePose>{
        {kSpine, {lean, 0, 0}},
        {kLeftUpLeg, {-legSwing * s, 0, 0}},
        {kRightUpLeg, {legSwing * s, 0, 0}},
        {kLeftLeg, {s < 0 ? knee : knee * 0.2f, 0, 0}},
        {kRightLeg, {s > 0 ? knee : knee * 0.2f, 0, 0}},
        {kLeftArm, {armSwing * s, 0, -6}},
        {kRightArm, {-armSwing * s, 0, 6}},
        {kLeftForeArm, {-20 - armSwing * 0.3f, 0, 0}},
        {kRightForeArm, {-20 - armSwing * 0.3f, 0, 0}},
    };
  };
  // The passing pose appears twice so that each leg goes forward and back within one loop. Clip
  // adds the closing phase(1), so Run's 0.7 s has a key every 0.175 s.
  return {phase(1), phase(0), phase(-1), phase(0)};
}

std::shared_ptr<AnimationClip> Idle() {
  using namespace RiderBody;
  // Legs and head are keyed at zero so that the clip itself gives the upright pose for bones other
  // clips turn. The order matters: the breathing pose below changes entries by index.
  const std::vector<BonePose> rest{{kSpine, {0, 0, 0}}, {kLeftArm, {0, 0, -6}}, {kRightArm, {0, 0, 6}},
                                   {kLeftForeArm, {-8, 0, 0}}, {kRightForeArm, {-8, 0, 0}}, {kHead, {0, 0, 0}},
                                   {kLeftUpLeg, {0, 0, 0}}, {kRightUpLeg, {0, 0, 0}}, {kLeftLeg, {0, 0, 0}},
                                   {kRightLeg, {0, 0, 0}}};
  std::vector<BonePose> breath = rest;
  // Entry 0 is the spine and entry 5 the head; reordering `rest` would move the breath to other
  // bones.
  breath[0].euler = {2, 0, 0};
  breath[5].euler = {-3, 4, 0};
  return Clip("Idle", 3.0f, true, {rest, breath});
}

std::shared_ptr<AnimationClip> Jump() {
  using namespace RiderBody;
  // One-shot: from a crouched push-off to tucked legs and raised arms in 0.5 s, with no key
  // leading back to the start. The state is left by the "Jump" flag, not by the clip's end.
  return Clip("Jump", 0.5f, false,
              {{{kSpine, {8, 0, 0}}, {kLeftUpLeg, {-20, 0, 0}}, {kRightUpLeg, {-20, 0, 0}}, {kLeftLeg, {30, 0, 0}},
                {kRightLeg, {30, 0, 0}}, {kLeftArm, {-30, 0, -20}}, {kRightArm, {-30, 0, 20}}},
               {{kSpine, {12, 0, 0}}, {kLeftUpLeg, {-60, 0, 0}}, {kRightUpLeg, {-35, 0, 0}}, {kLeftLeg, {80, 0, 0}},
                {kRightLeg, {60, 0, 0}}, {kLeftArm, {-150, 0, -25}}, {kRightArm, {-150, 0, 25}}}});
}

// Lying along the flight, arms ahead, legs trailing.
std::shared_ptr<AnimationClip> Fly() {
  using namespace RiderBody;
  // The hips pitch the whole body 80 degrees forward, and the head turns back 50 so the face still
  // looks ahead.
  const std::vector<BonePose> glide{{kHips, {80, 0, 0}},       {kHead, {-50, 0, 0}},       {kLeftArm, {-170, 0, -8}},
                                    {kRightArm, {-170, 0, 8}}, {kLeftUpLeg, {4, 0, -4}}, {kRightUpLeg, {6, 0, 4}},
                                    {kLeftLeg, {10, 0, 0}},    {kRightLeg, {14, 0, 0}}};
  std::vector<BonePose> sway = glide;
  // Entries 6 and 7 are the lower legs, so keep the order of `glide`. The knees beat against each
  // other: the left goes from 10 to 18 degrees while the right goes from 14 to 6.
  sway[6].euler = {18, 0, 0};
  sway[7].euler = {6, 0, 0};
  return Clip("Fly", 1.2f, true, {glide, sway});
}

// Both arms forward at shoulder height, the weight on the back foot.
std::shared_ptr<AnimationClip> Aim() {
  using namespace RiderBody;
  return Clip("Aim", 1.0f, true,
              {{{kRightArm, {-88, -8, 0}}, {kLeftArm, {-84, 22, 0}}, {kRightForeArm, {0, 0, 0}},
                {kLeftForeArm, {-12, 0, 0}}, {kLeftUpLeg, {-10, 0, -4}}, {kRightUpLeg, {8, 0, 4}},
                {kLeftLeg, {8, 0, 0}}, {kRightLeg, {4, 0, 0}}, {kHead, {0, 0, 0}}}});
}

// `destination` is a state's name and is not checked here, so a renamed state must be renamed in
// its transitions too.
AnimatorTransition When(const char* destination, std::vector<AnimatorCondition> conditions, float duration = 0.2f) {
  AnimatorTransition t;
  t.destination = destination;
  t.conditions = std::move(conditions);
  t.duration = duration;
  return t;
}

AnimatorCondition SpeedAbove(float v) { return {"Speed", AnimatorConditionMode::Greater, v}; }
AnimatorCondition SpeedBelow(float v) { return {"Speed", AnimatorConditionMode::Less, v}; }
AnimatorCondition Is(const char* flag) { return {flag, AnimatorConditionMode::If, 0}; }
AnimatorCondition IsNot(const char* flag) { return {flag, AnimatorConditionMode::IfNot, 0}; }

// Gives the state exactly one root motion term.
AnimatorState State(const char* name, std::shared_ptr<AnimationClip> clip, engine::RootMotionTerm term,
                    std::vector<AnimatorTransition> transitions) {
  AnimatorState state;
  state.name = name;
  state.clip = std::move(clip);
  state.rootMotion = {std::move(term)};
  state.transitions = std::move(transitions);
  return state;
}

std::shared_ptr<const engine::AnimatorController> Make() {
  auto c = std::make_shared<engine::AnimatorController>("Personagem");
  for (const char* f : {"Speed", "H", "V"}) c->AddParameter(f, AnimatorParameterType::Float);
  for (const char* b : {"Jump", "Grounded", "Fly", "Aim"}) c->AddParameter(b, AnimatorParameterType::Bool);

  // A term scales a velocity per unit by its parameter: at Speed 1 the run term moves the body
  // forward at 4 m/s. The last two are zero vectors, so their velocity stays zero whatever the
  // parameter holds.
  const engine::RootMotionTerm walk{"Speed", {0, 0, kWalkMetresPerSpeed}};
  const engine::RootMotionTerm run{"Speed", {0, 0, kRunMetresPerSpeed}};
  const engine::RootMotionTerm sprint{"Speed", {0, 0, kSprintMetresPerSpeed}};
  const engine::RootMotionTerm still{"Speed", {0, 0, 0}};
  const engine::RootMotionTerm hover{"Fly", {0, 0, 0}};

  // Idle shares Walk's term, so the same Speed gives the same velocity on both sides of the 0.1
  // threshold.
  c->AddState(State("Idle", Idle(), walk, {When("Walk", {SpeedAbove(0.1f)})}));
  c->AddState(State("Walk", Clip("Walk", 1.1f, true, Stride(24, 30, 20, 2)), walk,
                    {When("Idle", {SpeedBelow(0.1f)}), When("Run", {SpeedAbove(0.6f)})}));
  // Neighbouring states use the same threshold in both directions (0.6 to Walk, 1.5 to Sprint);
  // change both sides together, or a speed between the two values would bounce between states or
  // hold the old one. Standing still from Sprint passes through Run and Walk before Idle.
  c->AddState(State("Run", Clip("Run", 0.7f, true, Stride(40, 70, 45, 8)), run,
                    {When("Walk", {SpeedBelow(0.6f)}), When("Sprint", {SpeedAbove(1.5f)})}));
  c->AddState(State("Sprint", Clip("Sprint", 0.5f, true, Stride(55, 95, 65, 16)), sprint,
                    {When("Run", {SpeedBelow(1.5f)})}));
  // Landing goes to Idle whatever the speed; a character still moving then climbs the speed chain
  // from there.
  c->AddState(State("Jump", Jump(), run, {When("Idle", {IsNot("Jump")}, 0.15f)}));
  c->AddState(State("Fly", Fly(), hover, {When("Idle", {IsNot("Fly")}, 0.3f)}));
  c->AddState(State("Aim", Aim(), still, {When("Idle", {IsNot("Aim")})}));
  // The IsNot conditions give a fixed priority of Fly, then Aim, then Jump, so that one set of
  // flags never matches two of these transitions. With "Fly" and "Aim" both set, only the first
  // matches.
  c->AddAnyStateTransition(When("Fly", {Is("Fly")}, 0.3f));
  c->AddAnyStateTransition(When("Aim", {Is("Aim"), IsNot("Fly")}));
  c->AddAnyStateTransition(When("Jump", {Is("Jump"), IsNot("Fly"), IsNot("Aim")}, 0.1f));
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> Controller(engine::World& world) {
  // Every character in the World gets the same controller; it is handed out as const because a
  // change would reach them all.
  Cache& cache = world.statics<Cache>();
  if (!cache.controller) cache.controller = Make();
  return cache.controller;
}

}  // namespace Ridcore::OnFootAnimation
