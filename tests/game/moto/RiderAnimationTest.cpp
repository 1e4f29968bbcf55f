// The rider's animator inputs and left-foot fades on the bike test ground.

#include <gtest/gtest.h>

#include "BikeScene.h"
#include "apps/game/ControlPad.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/moto/MotoAnimController.h"
#include "game/moto/MotoRagdoll.h"
#include "game/moto/Respawn.h"
#include "game/common/Tags.h"
#include "content/BikeHud.h"
#include "content/moto/MotoTemplates.h"
#include "content/rider/RespawnButton.h"

namespace {

using namespace engine;
using mototest::BikeScene;
using Ridcore::MotoAnimController;
using Control = Ridcore::ControlPad::Control;

// Members initialise in declaration order, so scene must stay above rider and rider above
// animator: each is looked up through the one before it. The lookups are dereferenced unchecked,
// so the scene's bike must carry a MotoAnimController with an Animator on the same object.
struct RiderFixture : ::testing::Test {
  BikeScene scene;
  MotoAnimController& rider = *scene.bike().GetComponentInChildren<MotoAnimController>(true);
  Animator& animator = *rider.GetComponent<Animator>();

  float footWeight(const Handle<GameObject>& carrier) const {
    return carrier->GetComponent<TwoBoneIKConstraint>()->weight();
  }
  // Two constraints share the left foot: leftFootIK holds it on the peg, leftFootIdleIK on the
  // ground. The tests read both to see which one has it.
  float pegWeight() const { return footWeight(rider.leftFootIK); }
  float groundWeight() const { return footWeight(rider.leftFootIdleIK); }
};

}  // namespace

TEST_F(RiderFixture, TheAnimatorGetsTheSignedForwardSpeedAndTheAirState) {
  scene.run(0.5);
  EXPECT_NEAR(animator.GetFloat(MotoAnimController::kSpeed), 0, 0.05f);
  scene.pad().press(Control::Throttle);
  scene.run(2);
  EXPECT_NEAR(animator.GetFloat(MotoAnimController::kSpeed), scene.forwardSpeed(), 0.3f);
  // Without this bound the comparison above would also pass with both speeds at 0.
  EXPECT_GT(animator.GetFloat(MotoAnimController::kSpeed), 3);
  EXPECT_TRUE(rider.isSpeedHigh.value());
  scene.pad().release(Control::Throttle);

  // Stopped, then rolling back on the brake: a negative speed.
  scene.pad().press(Control::Brake);
  // The brake must first use up the speed gained in two seconds of throttle before the bike rolls
  // back, hence the long limit. Waiting for -0.5 puts the bike beyond the 0.3 tolerance below: a
  // reading within 0.3 of -0.5 is at most -0.2, still negative.
  ASSERT_TRUE(scene.runUntil([&] { return scene.forwardSpeed() < -0.5f; }, 15));
  // One more frame lets the animator take in the speed that ended the wait.
  scene.frames(1);
  EXPECT_NEAR(animator.GetFloat(MotoAnimController::kSpeed), scene.forwardSpeed(), 0.3f);
  EXPECT_LT(animator.GetFloat(MotoAnimController::kSpeed), 0);
  EXPECT_FALSE(rider.isSpeedHigh.value());
  scene.pad().release(Control::Brake);

  EXPECT_FALSE(animator.GetBool(MotoAnimController::kIsAirborne));
  // The flag is checked on the ground first, so the later true is a change. Six units up is far
  // more than the bike can fall back in three frames.
  Transform& bike = scene.bike().transform();
  bike.setPosition(bike.position() + Vec3{0, 6, 0});
  scene.frames(3);
  EXPECT_TRUE(scene.bike().isAirborne);
  EXPECT_TRUE(animator.GetBool(MotoAnimController::kIsAirborne));
}

TEST_F(RiderFixture, TheLeftFootGoesToThePegPullingAwayAndToTheGroundAtAStop) {
  scene.run(1);
  EXPECT_EQ(pegWeight(), 0) << "standing: the boot on the ground";
  scene.pad().press(Control::Throttle);
  // The run outlasts the fade. The weights are then compared exactly, which holds only if a fade
  // lands on its end value instead of nearing it.
  scene.run(1.5);
  EXPECT_EQ(pegWeight(), 1) << "the fade ends on its full weight";
  EXPECT_EQ(groundWeight(), 0);
  scene.pad().release(Control::Throttle);
  scene.pad().press(Control::Brake);
  ASSERT_TRUE(scene.runUntil([&] { return scene.speed() < 0.1f; }, 15));
  // The brake is let go as soon as the bike is almost still; held longer, it would drive the bike
  // backwards.
  scene.pad().release(Control::Brake);
  scene.run(1.5);
  EXPECT_EQ(pegWeight(), 0);
  EXPECT_EQ(groundWeight(), 1);
}

TEST_F(RiderFixture, TheBodyAndHelmetStayHiddenWhileDownAndComeBackWithTheRespawn) {
  auto& crash = *scene.bike().GetComponent<Ridcore::MotoRagdoll>();
  // Setting the flag directly skips a real crash, so the test covers just the reaction to being
  // down.
  crash.dislodged.setValue(true);
  scene.frames(2);
  for (int i = 0; i < 30; ++i) {
    rider.characterGeometry->SetActive(true);  // something else shows it: the next frame hides it again
    scene.frames(1);
    ASSERT_FALSE(rider.characterGeometry->activeSelf());
  }
  EXPECT_TRUE(rider.hipIK->activeInHierarchy()) << "the IK targets are not part of the hidden body";
  EXPECT_TRUE(rider.leftFootIK->activeInHierarchy());
  // The fall is cleared within this call, as the next check runs before any frame. The body and
  // helmet are checked two frames later.
  rider.Respawn();
  EXPECT_FALSE(crash.dislodged.value());
  scene.frames(2);
  EXPECT_TRUE(rider.characterGeometry->activeSelf());
  EXPECT_TRUE(rider.helmet->activeInHierarchy());
  EXPECT_TRUE(rider.GetComponent<engine::CapsuleCollider>()->enabled());
}

namespace {

// first stays bound to the scene's own bike, so a test that destroys that bike must not use it
// afterwards.
struct TwoBikes : ::testing::Test {
  BikeScene scene;
  Ridcore::MotoRagdoll& first = *scene.bike().GetComponent<Ridcore::MotoRagdoll>();

  // Two frames pass before the component is handed back, so the new bike is already running when a
  // test acts on it. Callers pass the wheel radius as height to stand it on its wheels.
  Ridcore::MotoRagdoll& addBike(const Vec3& at) {
    GameObject* bike = scene.world().Instantiate(Ridcore::MotoTemplates::kStreetBike, at, math::kIdentity);
    scene.frames(2);
    return *bike->GetComponent<Ridcore::MotoRagdoll>();
  }
  size_t ragdolls() { return scene.world().FindGameObjectsWithTag(Ridcore::Tags::kRagdoll).size(); }
};

}  // namespace

TEST_F(TwoBikes, ASecondFallTakesTheOnlyRagdollAndTheFirstBikeStaysDownUntilItsRecovery) {
  Ridcore::MotoRagdoll& second = addBike({6, Ridcore::MotoTemplates::kWheelRadius, 0});
  first.dislodged.setValue(true);
  scene.frames(3);
  GameObject* firstRagdoll = first.instantiatedRagdoll.get();
  ASSERT_NE(firstRagdoll, nullptr);
  second.dislodged.setValue(true);
  scene.frames(3);
  // The count and the two handles belong together: one ragdoll in the World, none held by the
  // first bike, one held by the second. Losing its ragdoll does not get the first rider up.
  EXPECT_EQ(ragdolls(), 1u) << "one ragdoll per peer";
  EXPECT_EQ(first.instantiatedRagdoll.get(), nullptr) << "the first one was taken";
  EXPECT_NE(second.instantiatedRagdoll.get(), nullptr);
  EXPECT_TRUE(first.dislodged.value());

  first.dislodged.setValue(false);  // recovering destroys a ragdoll that is gone already
  // The ragdoll still counted after this belongs to the second bike, so the first bike's recovery
  // must leave it alone.
  scene.frames(20);
  EXPECT_TRUE(first.GetComponent<Ridcore::ControladorDaMoto>()->enabled());
  EXPECT_EQ(ragdolls(), 1u);
  scene.world().Destroy(second.gameObject());
  scene.frames(2);
  EXPECT_EQ(ragdolls(), 0u) << "a destroyed bike takes its ragdoll along";
}

TEST_F(TwoBikes, TheRespawnButtonFindsTheNewBikeAfterTheOldOneIsReplaced) {
  // The button is looked up once and kept by reference: it belongs to the HUD, not to a bike, and
  // has to outlive the replacement below.
  GameObject& button =
      scene.world().Find(Ridcore::BikeHud::kCanvas)->transform().Find(Ridcore::RespawnButton::kButton)->gameObject();
  first.dislodged.setValue(true);
  scene.frames(2);
  EXPECT_TRUE(button.activeSelf());
  // The old bike goes while its rider is still down, so the button has to drop that fall and then
  // follow the new bike's state. From here on first refers to a destroyed component.
  scene.world().Destroy(scene.bike().gameObject());
  Ridcore::MotoRagdoll& replacement = addBike({0, Ridcore::MotoTemplates::kWheelRadius, 0});
  scene.frames(2);
  EXPECT_FALSE(button.activeSelf()) << "the new rider is up";
  replacement.dislodged.setValue(true);
  scene.frames(2);
  ASSERT_TRUE(button.activeSelf());
  // The click must reach the bike present now; a target kept from the first bike would leave the
  // replacement down.
  button.GetComponent<Ridcore::Respawn>()->RespawnPlayer();
  scene.frames(2);
  EXPECT_FALSE(replacement.dislodged.value());
  EXPECT_FALSE(button.activeSelf());
}

TEST_F(RiderFixture, ReturnAtAStandstillGetsTheRiderOffAndOnWithALockOut) {
  GameObject& walker = scene.world().CreateGameObject("Pedestre");
  // The walker starts hidden, so finding it active later shows that getting off switched it on.
  walker.SetActive(false);
  rider.externalCharacter.reset(&walker);
  auto& crash = *scene.bike().GetComponent<Ridcore::MotoRagdoll>();
  Rig& rig = *rider.rig;
  InputDriver keys(scene.world());
  // The key goes up without a frame of its own. The run that follows a press takes in the release,
  // so keep one between two presses.
  auto pressReturn = [&] {
    keys.keyDown(KeyCode::Return);
    scene.frames(1);
    keys.keyUp(KeyCode::Return);
  };
  scene.run(1);

  pressReturn();
  EXPECT_FALSE(crash.onBike);
  scene.run(0.7);  // the rig fades out, then 0.2 s later the walker stands beside the bike
  EXPECT_EQ(rig.weight(), 0);
  EXPECT_TRUE(walker.activeSelf());
  EXPECT_FALSE(rider.characterGeometry->activeSelf());
  // Converted to the bike's own space, the offset holds whichever way the bike stands or faces.
  const Vec3 beside = scene.bike().transform().InverseTransformPoint(walker.transform().position());
  EXPECT_NEAR(beside.x, -0.5f, 0.05f) << "on the bike's left";

  pressReturn();  // within 1.5 s of the first: ignored
  EXPECT_FALSE(crash.onBike);
  // The second press came about 0.7 s after the first; one more second makes 1.7 s, past the 1.5 s
  // lock-out. The third press is just 1 s after the ignored one, so it also shows that an ignored
  // press does not restart the lock-out.
  scene.run(1);
  pressReturn();
  EXPECT_TRUE(crash.onBike);
  EXPECT_TRUE(rider.characterGeometry->activeSelf());
  EXPECT_FALSE(walker.activeSelf());
  scene.run(0.5);
  EXPECT_EQ(rig.weight(), 1);

  // Rolling forward: the key does nothing.
  scene.run(1.5);
  // By the next press 0.5 + 1.5 + 0.5 = 2.5 s have passed since the last accepted one, so the
  // lock-out is over and the refusal comes from the bike's motion.
  scene.pad().press(Control::Throttle);
  scene.run(0.5);
  pressReturn();
  EXPECT_TRUE(crash.onBike);
}
