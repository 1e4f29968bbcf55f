// The behaviour manager's rules on a small stage: a capsule body over a
// ground box, with test behaviours that count their calls.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/GenericBehaviour.h"

using namespace engine;
using Ridcore::BasicBehaviourMobile;
using Ridcore::GenericBehaviour;

namespace {

// Counts the calls the manager makes on a behaviour. Walker, Flyer and Aimer add nothing to it: a
// behaviour's code goes by its class, so three different codes need three classes.
struct Counting : GenericBehaviour {
  using GenericBehaviour::GenericBehaviour;
  int fixed = 0;
  int overridden = 0;
  void LocalFixedUpdate() override { ++fixed; }
  void OnOverride() override { ++overridden; }
};
struct Walker : Counting {
  using Counting::Counting;
};
struct Flyer : Counting {
  using Counting::Counting;
};
struct Aimer : Counting {
  using Counting::Counting;
};

// GoogleTest builds a new fixture for each test, so locks, overrides and counters start afresh.
// `world` must stay declared ahead of `character`, whose initialiser uses it.
struct Stage : ::testing::Test {
  World world;
  GameObject& character = world.CreateGameObject("Personagem");
  BasicBehaviourMobile* manager = nullptr;
  Walker* walker = nullptr;
  Flyer* flyer = nullptr;
  Aimer* aimer = nullptr;

  void SetUp() override {
    world.system<PhysicsWorld>();
    world.CreateGameObject("Chao").AddComponent<BoxCollider>().setSize({50, 1, 50});
    // One unit thick and centred at -0.5, the box has its top at y = 0, which is where the
    // capsule's foot starts (0.9 - 1.8 / 2 = 0).
    world.Find("Chao")->transform().setPosition({0, -0.5f, 0});
    // The manager before its collider: its extents must still be found.
    manager = &character.AddComponent<BasicBehaviourMobile>();
    character.AddComponent<Rigidbody>().setFreezeRotation(true);
    auto& capsule = character.AddComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    walker = &character.AddComponent<Walker>();
    flyer = &character.AddComponent<Flyer>();
    aimer = &character.AddComponent<Aimer>();
    manager->SubscribeBehaviour(*walker);
    // The aimer is left unsubscribed; the tests bring it in by its code or as an override.
    manager->SubscribeBehaviour(*flyer);
    manager->RegisterDefaultBehaviour(walker->GetBehaviourCode());
    step(2);
  }
  // The exact counts in the tests rest on one LocalFixedUpdate per step of 0.02 s, so a different
  // step length could break them.
  void step(int frames) {
    for (int i = 0; i < frames; ++i) world.step(0.02);
  }
};

}  // namespace

TEST_F(Stage, CodesArePositiveDistinctPerClassAndTheSameForOneClass) {
  const int32_t codes[] = {walker->GetBehaviourCode(), flyer->GetBehaviourCode(), aimer->GetBehaviourCode()};
  // Zero is what lockHolder() gives when nobody holds the lock, so a code of 0 could not be told
  // from a free lock.
  for (int32_t code : codes) EXPECT_GT(code, 0);
  EXPECT_NE(codes[0], codes[1]);
  EXPECT_NE(codes[1], codes[2]);
  EXPECT_NE(codes[0], codes[2]);
  auto& second = world.CreateGameObject("Outro").AddComponent<Walker>();
  EXPECT_EQ(second.GetBehaviourCode(), codes[0]);
}

TEST_F(Stage, ExtentsAreTakenAtStartAndTheGroundTestIgnoresTriggers) {
  EXPECT_NEAR(manager->colExtents().x, 0.3f, 1e-3f);
  EXPECT_TRUE(manager->IsGrounded());
  // Lifted over a trigger volume: not grounded.
  auto& volume = world.CreateGameObject("Volume").AddComponent<BoxCollider>();
  volume.setSize({4, 4, 4});
  volume.setIsTrigger(true);
  // Centre 8 and height 4 make the volume reach from y = 6 to 10, so a foot at 9.9 is just inside
  // its top while the solid ground is 9.9 below.
  volume.transform().setPosition({0, 8, 0});
  character.GetComponent<Rigidbody>()->setPosition({0, 9.9f, 0});
  character.GetComponent<Rigidbody>()->setUseGravity(false);
  step(1);
  EXPECT_FALSE(manager->IsGrounded());
}

TEST_F(Stage, LockAndRegistrationFollowTheirHolders) {
  const int32_t a = walker->GetBehaviourCode();
  const int32_t b = flyer->GetBehaviourCode();
  // The first to ask holds the lock: b's request does not displace a, and b's unlock leaves a's
  // lock alone. The status answers for the asker, true when somebody else is the holder.
  manager->LockTempBehaviour(a);
  manager->LockTempBehaviour(b);
  manager->UnlockTempBehaviour(b);
  EXPECT_EQ(manager->lockHolder(), a);
  EXPECT_FALSE(manager->GetTempLockStatus(a));
  EXPECT_TRUE(manager->GetTempLockStatus(b));
  manager->UnlockTempBehaviour(a);
  EXPECT_EQ(manager->lockHolder(), 0);

  const int32_t g = aimer->GetBehaviourCode();
  manager->RegisterBehaviour(b);
  EXPECT_TRUE(manager->IsCurrentBehaviour(b));
  manager->RegisterBehaviour(g);
  // Had g displaced b, this would fall back to the default walker, as unregistering b does below.
  // That b is still current shows both of g's calls had no effect.
  manager->UnregisterBehaviour(g);
  EXPECT_TRUE(manager->IsCurrentBehaviour(b));
  manager->UnregisterBehaviour(b);
  EXPECT_TRUE(manager->IsCurrentBehaviour(a));
}

TEST_F(Stage, OverridesRunInsteadOfTheCurrentUnlessTheLockIsHeld) {
  EXPECT_TRUE(manager->OverrideWithBehaviour(*aimer));
  EXPECT_FALSE(manager->OverrideWithBehaviour(*aimer)) << "once only";
  EXPECT_EQ(walker->overridden, 1);
  EXPECT_TRUE(manager->OverrideWithBehaviour(*flyer));
  EXPECT_EQ(walker->overridden, 1) << "told only when the first override begins";

  // SetUp's steps have already run the walker, so its count is compared with a baseline and not
  // with zero.
  const int walked = walker->fixed;
  step(5);
  EXPECT_EQ(walker->fixed, walked);
  EXPECT_EQ(aimer->fixed, 5);

  // A held lock (codes are positive) runs the current behaviour instead.
  manager->LockTempBehaviour(walker->GetBehaviourCode());
  step(5);
  EXPECT_EQ(walker->fixed, walked + 5);
  EXPECT_EQ(aimer->fixed, 5);
  manager->UnlockTempBehaviour(walker->GetBehaviourCode());
}

TEST_F(Stage, ADestroyedOverriderIsSkippedAndTheCurrentRunsAgain) {
  manager->OverrideWithBehaviour(*aimer);
  world.Destroy(*aimer);
  step(1);
  EXPECT_FALSE(manager->IsOverriding());
  // Read after the step that drops the dead overrider, so the test leaves open whether the walker
  // already ran in that step.
  const int walked = walker->fixed;
  step(3);
  EXPECT_EQ(walker->fixed, walked + 3);
}

TEST_F(Stage, WithNothingToRunGravityReturnsAndTheBodyTurnsTowardItsLastDirection) {
  walker->setEnabled(false);
  auto* body = character.GetComponent<Rigidbody>();
  body->setUseGravity(false);
  // Flattened, this direction is +x, a yaw of 90 degrees. The 120 steps give the body 2.4 s to
  // come round.
  manager->SetLastDirection({1, 0.5f, 0});
  step(120);
  EXPECT_TRUE(body->useGravity());
  EXPECT_FLOAT_EQ(manager->GetLastDirection().y, 0) << "flattened in place";
  EXPECT_NEAR(math::SignedAngle180(character.transform().eulerAngles().y), 90, 1);
}
