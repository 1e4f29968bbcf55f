// Cost of animating riders: per rider, an animator posing a 19-bone
// humanoid from a keyed riding clip, then a rig of five constraints (chest
// and two feet two-bone IK, hip multi-parent, head multi-aim).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// One bone: its parent by name, where an empty name means the rider object itself, and its
// position relative to that parent.
struct BoneLayout {
  const char* name;
  const char* parent;
  Vec3 offset;
};

// A parent must be listed before its children: BuildRider creates bones in this order and
// dereferences the parent lookup without a check.
const std::vector<BoneLayout> kBones = {
    {"Hips", "", {0, 1, 0}},           {"Spine", "Hips", {0, 0.1f, 0}},       {"Chest", "Spine", {0, 0.2f, 0}},
    {"Neck", "Chest", {0, 0.25f, 0}},  {"Head", "Neck", {0, 0.1f, 0}},        {"ShoulderL", "Chest", {-0.15f, 0.2f, 0}},
    {"ArmL", "ShoulderL", {-0.1f, 0, 0}}, {"ForeArmL", "ArmL", {-0.28f, 0, 0.02f}}, {"HandL", "ForeArmL", {-0.25f, 0, 0}},
    {"ShoulderR", "Chest", {0.15f, 0.2f, 0}}, {"ArmR", "ShoulderR", {0.1f, 0, 0}}, {"ForeArmR", "ArmR", {0.28f, 0, 0.02f}},
    {"HandR", "ForeArmR", {0.25f, 0, 0}}, {"UpLegL", "Hips", {-0.1f, -0.05f, 0}}, {"LegL", "UpLegL", {0, -0.42f, 0.02f}},
    {"FootL", "LegL", {0, -0.4f, 0}},  {"UpLegR", "Hips", {0.1f, -0.05f, 0}},  {"LegR", "UpLegR", {0, -0.42f, 0.02f}},
    {"FootR", "LegR", {0, -0.4f, 0}},
};

// One controller and clip are shared by all riders. Each bone gets five rotation keys, at 0, 0.5,
// 1, 1.5 and 2. The first angle alternates between 0 and 5 while the second grows by 2 a key, so
// key 3 is Euler(5, 6, 0) at 1.5 and neighbouring keys differ.
std::shared_ptr<AnimatorController> RidingController() {
  auto clip = std::make_shared<AnimationClip>("MotoIdle", 2);
  for (const BoneLayout& bone : kBones) {
    for (int k = 0; k <= 4; ++k) {
      const float t = 0.5f * static_cast<float>(k);
      clip->AddRotationKey(bone.name, t, math::Euler(5.0f * static_cast<float>(k % 2), 2.0f * static_cast<float>(k), 0));
    }
  }
  auto controller = std::make_shared<AnimatorController>("Rider");
  controller->AddParameter("Speed", AnimatorParameterType::Float);
  controller->AddParameter("isAirborne", AnimatorParameterType::Bool);
  // The only state, with no transitions added, so the two parameters above are declared but drive
  // nothing here.
  controller->AddState({.name = "OnBike", .clip = clip});
  return controller;
}

// The offset is local to the parent, so the object follows when the parent moves.
Transform& Child(World& world, const char* name, Transform& parent, const Vec3& offset) {
  Transform& t = world.CreateGameObject(name, &parent).transform();
  t.setLocalPosition(offset);
  return t;
}

// Builds the skeleton first, then the rig objects that point into it by name, and adds the
// RigBuilder and Animator last.
void BuildRider(World& world, const std::shared_ptr<AnimatorController>& controller, float x) {
  GameObject& rider = world.CreateGameObject("Rider");
  rider.transform().setPosition(Vec3(x, 0, 0));
  for (const BoneLayout& bone : kBones) {
    Transform& parent = *bone.parent ? *rider.transform().FindDeep(bone.parent) : rider.transform();
    Child(world, bone.name, parent, bone.offset);
  }
  Transform& root = rider.transform();
  // Searches below this rider only. Every rider uses the same bone names, so a search of the whole
  // world could return another rider's bone.
  auto find = [&](const char* name) { return root.FindDeep(name); };
  GameObject& rigObject = world.CreateGameObject("Rig", &root);
  rigObject.AddComponent<Rig>();
  // The target and hint are children of the rider, not of a bone, so the animated pose does not
  // move them. The hint sits 0.3 above and 0.5 further along z than the goal: for the hand goal
  // (-0.3, 1.3, 0.4) it is at (-0.3, 1.6, 0.9).
  auto twoBone = [&](const char* upper, const char* mid, const char* tip, const Vec3& goal) {
    auto& ik = world.CreateGameObject("IK", &rigObject.transform()).AddComponent<TwoBoneIKConstraint>();
    ik.data.root = find(upper);
    ik.data.mid = find(mid);
    ik.data.tip = find(tip);
    ik.data.target = &Child(world, "Target", root, goal);
    ik.data.hint = &Child(world, "Hint", root, goal + Vec3(0, 0.3f, 0.5f));
  };
  twoBone("ArmL", "ForeArmL", "HandL", {-0.3f, 1.3f, 0.4f});
  twoBone("UpLegL", "LegL", "FootL", {-0.2f, 0.3f, 0.3f});
  twoBone("UpLegR", "LegR", "FootR", {0.2f, 0.3f, 0.3f});
  auto& hip = world.CreateGameObject("HipIK", &rigObject.transform()).AddComponent<MultiParentConstraint>();
  hip.data.constrainedObject = find("Hips");
  // Lies 0.1 along negative z from where the Hips bone was placed, so the constraint has a real
  // offset to apply.
  hip.data.sourceObjects = {{&Child(world, "HipTarget", root, {0, 1, -0.1f}), 1}};
  auto& head = world.CreateGameObject("HeadIK", &rigObject.transform()).AddComponent<MultiAimConstraint>();
  head.data.constrainedObject = find("Head");
  head.data.sourceObjects = {{&Child(world, "LookAt", root, {0, 1.6f, 5}), 1}};
  rider.AddComponent<RigBuilder>();
  rider.AddComponent<Animator>().setController(controller);
}

// An iteration animates every rider once, with construction and the first, rig-building pass left
// out of the timing. The counter inverts a rate: 1000 iterations of 16 riders in 0.8 s are 20000
// riders a second, shown as 50 microseconds per rider.
void BM_AnimateRiders(benchmark::State& state) {
  World world;
  const auto controller = RidingController();
  const int riders = static_cast<int>(state.range(0));
  for (int i = 0; i < riders; ++i) BuildRider(world, controller, 2.0f * static_cast<float>(i));
  auto& animation = world.system<AnimationSystem>();
  animation.onAnimate(1.0f / 60.0f);  // builds the rigs
  for (auto _ : state) animation.onAnimate(1.0f / 60.0f);
  // Seconds per rider (printed with an SI prefix: u = microseconds).
  state.counters["time_per_rider"] = benchmark::Counter(static_cast<double>(state.iterations()) * riders,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// With the counter already divided by the rider count, equal values for 1, 16 and 64 mean the cost
// grows linearly.
BENCHMARK(BM_AnimateRiders)->Arg(1)->Arg(16)->Arg(64);

}  // namespace
