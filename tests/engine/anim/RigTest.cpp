/*
 * Tests the rig constraints that adjust a pose after animation: two-bone IK, multi-aim and
 * multi-parent. The fixture hangs a rig with one IK constraint under a character, and tests add
 * further constraints below the same rig before it is built. Within a world step the order is
 * Update, animated pose, rig solve, LateUpdate, and several tests depend on it. Expected positions
 * come from plain geometry, so the bone offsets in the fixture matter to the numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure shows which component is off.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A character with a builder, a rig and an arm chain: shoulder at the
// origin, elbow 1 up, hand about 1 further up and slightly forward.
struct RigTest : ::testing::Test {
  // The initialisers below use earlier members, so their order has to stay: parents before
  // children, the rig before its constraint.
  World world;
  GameObject& character = world.CreateGameObject("Character");
  Transform& shoulder = bone("Shoulder", character.transform(), Vec3(0, 0, 0));
  Transform& elbow = bone("Elbow", shoulder, Vec3(0, 1, 0));
  Transform& hand = bone("Hand", elbow, Vec3(0, 1, 0.2f));
  // Lies sqrt(1.2² + 0.9²) = 1.5 from the shoulder. The arm's reach is about 1 + 1.02 = 2.02, so
  // the chain can get there by bending.
  Transform& target = bone("Target", character.transform(), Vec3(0, 1.2f, 0.9f));
  GameObject& rigObject = world.CreateGameObject("Rig", &character.transform());
  Rig& rig = rigObject.AddComponent<Rig>();
  TwoBoneIKConstraint& ik = constraint<TwoBoneIKConstraint>("ArmIK");
  // Added once the rig and its constraint exist below the character; the builder then lists that
  // rig as its layer 0.
  RigBuilder& builder = character.AddComponent<RigBuilder>();

  void SetUp() override {
    ik.data.root = &shoulder;
    ik.data.mid = &elbow;
    ik.data.tip = &hand;
    ik.data.target = &target;
  }

  Transform& bone(const char* name, Transform& parent, const Vec3& local) {
    Transform& t = world.CreateGameObject(name, &parent).transform();
    t.setLocalPosition(local);
    return t;
  }
  // A constraint on a new object under the rig.
  template <class C>
  C& constraint(const char* name) {
    return world.CreateGameObject(name, &rigObject.transform()).AddComponent<C>();
  }
  float upperLength() const { return math::Distance(shoulder.position(), elbow.position()); }
  float lowerLength() const { return math::Distance(elbow.position(), hand.position()); }
};

}  // namespace

TEST_F(RigTest, TwoBoneChainReachesAReachableTarget) {
  // Measured before the solve, to show that the solver turns the joints and does not stretch the
  // bones.
  const float upper = upperLength(), lower = lowerLength();
  target.setRotation(math::Euler(0, 45, 0));
  world.step(0.02);
  ExpectNear(hand.position(), target.position());
  EXPECT_NEAR(upperLength(), upper, 1e-4f);
  EXPECT_NEAR(lowerLength(), lower, 1e-4f);
  EXPECT_NEAR(math::Angle(hand.rotation(), target.rotation()), 0.0f, 0.05f) << "the tip takes the target's rotation";
}

// The target is 5 away in direction (0, 0.8, 0.6), beyond the reach of about 2.02, so the hand
// should stop at about (0, 1.62, 1.21). The shoulder sits at the origin, which lets positions
// serve as directions.
TEST_F(RigTest, TwoBoneChainStretchesTowardAnUnreachableTarget) {
  const float reach = upperLength() + lowerLength();
  target.setPosition(Vec3(0, 4, 3));
  world.step(0.02);
  const Vec3 direction = math::Normalized(target.position());
  ExpectNear(hand.position(), direction * reach);
  EXPECT_NEAR(math::Angle(elbow.position(), direction), 0.0f, 0.1f) << "the chain is straight";
}

// A straight chain has no bend of its own to follow, so the hint must choose the side. With two
// bones of length 1 and a target 1.5 away, the middle joint moves out by sqrt(1 - 0.75²), about
// 0.66, towards the hint.
TEST_F(RigTest, HintPicksTheSideAStraightChainBendsTo) {
  for (float side : {1.0f, -1.0f}) {
    // A new world for each side, so that the second run also starts from a straight chain.
    World w;
    auto& root = w.CreateGameObject("C");
    auto make = [&](const char* n, Transform& p, Vec3 local) -> Transform& {
      Transform& t = w.CreateGameObject(n, &p).transform();
      t.setLocalPosition(local);
      return t;
    };
    Transform& a = make("A", root.transform(), Vec3(0, 0, 0));
    Transform& b = make("B", a, Vec3(0, 1, 0));
    Transform& c = make("C", b, Vec3(0, 1, 0));
    auto& rigGo = w.CreateGameObject("Rig", &root.transform());
    rigGo.AddComponent<Rig>();
    auto& chain = w.CreateGameObject("IK", &rigGo.transform()).AddComponent<TwoBoneIKConstraint>();
    chain.data = {&a, &b, &c, &make("T", root.transform(), Vec3(0, 1.5f, 0)), &make("H", root.transform(), Vec3(0, 1, side))};
    root.AddComponent<RigBuilder>();
    w.step(0.02);
    // Multiplying by the side turns both cases into the same check for a positive offset.
    EXPECT_GT(b.position().z * side, 0.3f) << "side " << side;
    ExpectNear(c.position(), Vec3(0, 1.5f, 0));
  }
}

TEST_F(RigTest, RigAndConstraintWeightsBlendAnimatedAndSolvedPoses) {
  const Quat restShoulder = shoulder.rotation();
  const Quat restElbow = elbow.rotation();
  world.step(0.02);
  const Quat solvedShoulder = shoulder.rotation();
  const Quat solvedElbow = elbow.rotation();
  // Guards the cases below: if the rest and solved poses were nearly equal, any blend between them
  // would pass.
  ASSERT_GT(math::Angle(restShoulder, solvedShoulder), 5.0f);

  struct Case {
    float rigWeight, constraintWeight, fraction;
  };
  // The two weights multiply, so 0.5 and 0.5 leave a quarter of the way from rest to solved. A
  // blend that started from the previous frame's result would drift away from these fractions.
  for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0.5f, 1, 0.5f}, Case{1, 0.5f, 0.5f},
                        Case{0.5f, 0.5f, 0.25f}, Case{1, 1, 1}}) {
    rig.setWeight(c.rigWeight);
    ik.setWeight(c.constraintWeight);
    world.step(0.02);  // each frame starts again from the animated (here: built) pose
    EXPECT_NEAR(math::Angle(shoulder.rotation(), math::Slerp(restShoulder, solvedShoulder, c.fraction)), 0.0f, 0.05f)
        << c.rigWeight << " x " << c.constraintWeight;
    EXPECT_NEAR(math::Angle(elbow.rotation(), math::Slerp(restElbow, solvedElbow, c.fraction)), 0.0f, 0.05f);
  }
}

TEST_F(RigTest, SolvesOnTopOfTheAnimatedPose) {
  auto clip = std::make_shared<AnimationClip>("Pose", 1);
  // One key is enough, as a curve holds its last key. The elbow and hand have no keys here.
  clip->AddRotationKey("Shoulder", 0, math::Euler(0, 0, 30));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState({.name = "Pose", .clip = clip});
  character.AddComponent<Animator>().setController(controller);

  ik.setWeight(0);
  world.step(0.02);
  EXPECT_NEAR(math::Angle(shoulder.localRotation(), math::Euler(0, 0, 30)), 0.0f, 0.01f) << "weight 0 keeps the clip";
  ik.setWeight(1);
  world.step(0.02);
  ExpectNear(hand.position(), target.position());
}

namespace {

// Moves the IK target in Update; in LateUpdate records the hand and then poses it.
class Driver : public Behaviour {
 public:
  Driver(GameObject& go, Transform* target, Transform* hand) : Behaviour(go), target_(target), hand_(hand) {}
  // About 1.3 from the shoulder, so within reach, and different from the fixture's target.
  Vec3 nextTarget{0, 0.5f, 1.2f};
  Vec3 handInLateUpdate{0, 0, 0};
  Quat written = math::Euler(10, 0, 0);

 protected:
  void Update() override { target_->setPosition(nextTarget); }
  void LateUpdate() override {
    handInLateUpdate = hand_->position();
    hand_->setLocalRotation(written);
  }

 private:
  // Both transforms belong to the test's world; the driver does not own them.
  Transform* target_;
  Transform* hand_;
};

}  // namespace

// A solve that ran before Update would leave the hand at the old target. One that ran after
// LateUpdate would replace the written rotation with the target's.
TEST_F(RigTest, UpdateMovesCountInTheSameFrameAndLateUpdateWritesComeAfter) {
  auto& driver = world.CreateGameObject("Driver").AddComponent<Driver>(&target, &hand);
  world.step(0.02);
  ExpectNear(driver.handInLateUpdate, driver.nextTarget);
  EXPECT_NEAR(math::Angle(hand.localRotation(), driver.written), 0.0f, 1e-3f);
}

// Both switches work on a rig that is already built: they take effect in the next step without
// another Build.
TEST_F(RigTest, SkipsDisabledConstraintsAndInactiveLayers) {
  const Vec3 rest = hand.position();
  ik.setEnabled(false);
  world.step(0.02);
  ExpectNear(hand.position(), rest);

  ik.setEnabled(true);
  builder.layers.at(0).active = false;  // the builder listed the rig itself
  world.step(0.02);
  ExpectNear(hand.position(), rest);

  builder.layers.at(0).active = true;
  world.step(0.02);
  ExpectNear(hand.position(), target.position());
}

TEST_F(RigTest, MultiAimPointsTheChosenAxisAtTheTarget) {
  // Keeps the arm constraint out of this test.
  ik.setWeight(0);
  Transform& head = bone("Head", character.transform(), Vec3(0, 1.7f, 0));
  Transform& look = bone("Look", character.transform(), Vec3(3, 2.7f, 3));
  auto& aim = constraint<MultiAimConstraint>("HeadAim");
  aim.data.constrainedObject = &head;
  aim.data.sourceObjects = {{&look, 1}};
  const Vec3 wanted = math::Normalized(look.position() - head.position());

  for (const Vec3& axis : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, -1, 0)}) {
    aim.data.aimAxis = axis;
    // The previous pass left the weight at one half.
    aim.setWeight(1);
    // With an unrotated head the axis in head space is also its starting direction in the world,
    // which the half-weight check relies on.
    head.setRotation(math::kIdentity);
    builder.Build();  // the head's built pose is where each frame starts
    world.step(0.02);
    ExpectNear(math::Rotate(head.rotation(), axis), wanted);

    // Half weight turns the axis half way.
    aim.setWeight(0.5f);
    world.step(0.02);
    // For the z axis the full turn is about 46.5 degrees, so about 23.3 must remain.
    EXPECT_NEAR(math::Angle(math::Rotate(head.rotation(), axis), wanted), 0.5f * math::Angle(axis, wanted), 0.05f);
  }
}

TEST_F(RigTest, MultiParentCarriesTheObjectByItsBuiltOffset) {
  ik.setWeight(0);
  Transform& hips = bone("Hips", character.transform(), Vec3(0, 1, 0));
  Transform& hipTarget = bone("HipTarget", character.transform(), Vec3(0, 1, 1));
  constraint<MultiParentConstraint>("HipFollow").data = {&hips, {{&hipTarget, 1}}};
  world.step(0.02);  // builds with the offset (0, 0, -1) in the target's frame
  ExpectNear(hips.position(), Vec3(0, 1, 0));

  // The quarter turn takes the offset (0, 0, -1) to (-1, 0, 0), and adding it to (2, 1, 1) gives
  // (1, 1, 1).
  hipTarget.SetPositionAndRotation(Vec3(2, 1, 1), math::Euler(0, 90, 0));
  world.step(0.02);
  ExpectNear(hips.position(), Vec3(1, 1, 1));
  EXPECT_NEAR(math::Angle(hips.rotation(), math::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST_F(RigTest, MultiParentWithoutOffsetsTakesTheWeightedMean) {
  ik.setWeight(0);
  Transform& hips = bone("Hips", character.transform(), Vec3(0, 1, 0));
  Transform& left = bone("L", character.transform(), Vec3(-1, 0, 0));
  Transform& right = bone("R", character.transform(), Vec3(3, 0, 0));
  // The two false values turn the offsets off, so the hips go to the mean itself: x = -1 * 0.25 +
  // 3 * 0.75 = 2. Their own height of 1 is dropped as well.
  constraint<MultiParentConstraint>("HipFollow").data = {&hips, {{&left, 0.25f}, {&right, 0.75f}}, false, false};
  world.step(0.02);
  ExpectNear(hips.position(), Vec3(2, 0, 0));
}
