// The walking character in the on-foot test scene, played through its HUD.

#include <gtest/gtest.h>

#include <cmath>

#include "OnFootScene.h"
#include "content/onfoot/OnFootAnimation.h"
#include "content/onfoot/OnFootTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/onfoot/AimBehaviourBasicMobile.h"
#include "game/onfoot/ControlsTutorial.h"
#include "game/onfoot/HintManagement.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/FlyBehaviourMobile.h"
#include "game/onfoot/MoveBehaviourMobile.h"
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"
#include "game/onfoot/VirtualInput.h"

using namespace engine;
using onfoottest::OnFootScene;
using Ridcore::VirtualInput;

namespace {

struct Gait {
  const char* name;
  Vec2 stick;
  bool sprint;
  float speed;  // m/s the animation carries the body at
  const char* state;
};

}  // namespace

TEST(OnFootScene, WalkRunAndSprintCarryTheBodyAtTheirAnimationSpeeds) {
  const Gait gaits[] = {
      {"walk", {0, 0.5f}, false, 0.5f * Ridcore::OnFootAnimation::kWalkMetresPerSpeed, "Walk"},
      {"run", {0, 1}, false, 1 * Ridcore::OnFootAnimation::kRunMetresPerSpeed, "Run"},
      {"sprint", {0, 1}, true, 2 * Ridcore::OnFootAnimation::kSprintMetresPerSpeed, "Sprint"},
  };
  for (const Gait& gait : gaits) {
    SCOPED_TRACE(gait.name);
    OnFootScene scene;
    const float fov = scene.camera().GetComponent<Camera>()->fieldOfView;
    if (gait.sprint) scene.press("Sprint");
    scene.stick("Horizontal", gait.stick);
    scene.run(1.5);
    const Vec3 start = scene.position();
    scene.run(1.0);
    const Vec3 moved = scene.position() - start;
    EXPECT_EQ(scene.animator().GetCurrentAnimatorStateInfo(0).name, gait.state);
    // The legs stride.
    const Transform* thigh = scene.character().transform().FindDeep("mixamorig:LeftUpLeg");
    ASSERT_NE(thigh, nullptr);
    float swing = 0;
    for (int i = 0; i < 40; ++i) {
      scene.frames(1);
      swing = std::max(swing, std::fabs(math::SignedAngle180(thigh->localEulerAngles().x)));
    }
    EXPECT_GT(swing, 15);
    // Straight ahead (+z, where the camera looks), at the gait's speed.
    EXPECT_NEAR(moved.z, gait.speed, gait.speed * 0.1f);
    EXPECT_NEAR(moved.x, 0, 0.05f);
    EXPECT_NEAR(scene.position().y, 0, 0.05f);
    const float nowFov = scene.camera().GetComponent<Camera>()->fieldOfView;
    if (gait.sprint) {
      EXPECT_GT(nowFov, fov + 20) << "sprinting widens the view";
    } else {
      EXPECT_NEAR(nowFov, fov, 0.01f);
    }
    // Letting go stops the body.
    scene.releaseStick("Horizontal");
    scene.run(1.0);
    EXPECT_LT(math::Magnitude(scene.horizontalVelocity()), 0.1f);
  }
}

TEST(OnFootScene, TheStickTurnsTheBodyTowardTheCameraRelativeDirection) {
  struct Case {
    Vec2 stick;
    float yaw;
  } cases[] = {{{1, 0}, 90}, {{-1, 0}, -90}, {{0, -1}, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    OnFootScene scene;
    scene.stick("Horizontal", c.stick);
    scene.run(2.0);
    EXPECT_NEAR(std::fabs(math::DeltaAngle(scene.yaw(), c.yaw)), 0, 3);
    const Vec3 heading = math::Normalized(scene.horizontalVelocity());
    EXPECT_GT(math::Dot(heading, math::Rotate(math::Euler(0, c.yaw, 0), math::kForward)), 0.98f);
    // Released, it keeps facing where it went.
    scene.releaseStick("Horizontal");
    scene.run(1.0);
    EXPECT_NEAR(std::fabs(math::DeltaAngle(scene.yaw(), c.yaw)), 0, 3);
  }
}

TEST(OnFootScene, StandingAndRunningJumpsLandAndFreeTheNextAction) {
  struct Case {
    const char* name;
    Vec2 stick;
    float takeOff;  // vertical speed right after the take-off
  } cases[] = {{"standing", {0, 0}, 0}, {"running", {0, 1}, std::sqrt(2 * 9.81f * 1.5f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnFootScene scene;
    auto& manager = scene.manager();
    const int code = scene.move().GetBehaviourCode();
    if (c.stick.y != 0) {
      scene.stick("Horizontal", c.stick);
      scene.run(1.0);
    }
    scene.press("Jump");
    float peakUp = 0;
    float peakY = 0;
    float fastest = 0;
    bool locked = false;
    for (int i = 0; i < 3; ++i) {
      scene.frames(1);
      peakUp = std::max(peakUp, scene.body().velocity().y);
      locked = locked || manager.lockHolder() == code;
    }
    scene.release("Jump");
    EXPECT_TRUE(locked) << "the jump takes the lock";
    EXPECT_NEAR(peakUp, c.takeOff, 0.3f);
    for (int i = 0; i < 150 && scene.move().jumpPending(); ++i) {
      scene.frames(1);
      peakY = std::max(peakY, scene.position().y);
      fastest = std::max(fastest, math::Magnitude(scene.horizontalVelocity()));
    }
    EXPECT_FALSE(scene.move().jumpPending()) << "it lands";
    EXPECT_FALSE(scene.animator().GetBool("Jump"));
    EXPECT_EQ(manager.lockHolder(), 0) << "landing frees the lock";
    if (c.takeOff > 0) {
      EXPECT_GT(peakY, 0.8f);
      // The air push rides on the animation's speed for its own step only.
      EXPECT_LT(fastest, 10.0f);
    }
    // The next action is free: a second jump takes the lock again.
    scene.frames(2);
    scene.press("Jump");
    bool again = false;
    for (int i = 0; i < 3; ++i) {
      scene.frames(1);
      again = again || manager.lockHolder() == code || !scene.move().jumpPending();
    }
    EXPECT_TRUE(again);
  }
}

TEST(OnFootScene, FlyingClimbsAndDivesWithinThePitchLimitsAndEndsWithTheWalkingLimit) {
  OnFootScene scene;
  auto& camera = scene.camera();
  // Walking: the camera stick cannot lift the view past the walking limit.
  scene.stick("Analog X", {0, 1});
  scene.run(1.0);
  EXPECT_NEAR(camera.angleV(), 30, 0.01f);

  scene.press("Fly");
  scene.frames(2);
  scene.release("Fly");
  ASSERT_TRUE(scene.fly().flying());
  EXPECT_FALSE(scene.body().useGravity());
  scene.run(1.0);
  EXPECT_NEAR(camera.angleV(), 60, 0.01f) << "flying raises the upper limit";

  // Looking up and pushing forward climbs; the capsule lies along the flight.
  scene.stick("Horizontal", {0, 1});
  const float startY = scene.position().y;
  scene.run(1.0);
  EXPECT_GT(scene.position().y, startY + 3);
  EXPECT_EQ(scene.character().GetComponent<CapsuleCollider>()->direction(), 2);
  const float speed = math::Magnitude(scene.body().velocity());
  EXPECT_NEAR(speed, 4 * 100 * 0.02f, 0.5f) << "one step of push per step, not piling up";

  // Looking down dives, never below the lower limit.
  scene.stick("Analog X", {0, -1});
  scene.run(0.5);
  EXPECT_NEAR(camera.angleV(), -60, 0.01f);
  const float highY = scene.position().y;
  scene.run(0.3);
  EXPECT_LT(scene.position().y, highY - 1);
  scene.run(0.5);
  EXPECT_NEAR(camera.angleV(), -60, 0.01f);

  // Idle in the air: the capsule stands up again.
  scene.releaseStick("Horizontal");
  scene.releaseStick("Analog X");
  scene.run(0.3);
  EXPECT_EQ(scene.character().GetComponent<CapsuleCollider>()->direction(), 1);

  // Flying ends: gravity is back and so is the walking pitch limit.
  scene.press("Fly");
  scene.frames(2);
  scene.release("Fly");
  EXPECT_FALSE(scene.fly().flying());
  EXPECT_TRUE(scene.body().useGravity());
  EXPECT_NEAR(camera.targetMaxVerticalAngle(), 30, 0.01f);
  scene.stick("Analog X", {0, 1});
  scene.run(1.0);
  EXPECT_NEAR(camera.angleV(), 30, 0.01f);
}

TEST(OnFootScene, AimingTurnsTheBodyWithTheCamera) {
  OnFootScene scene;
  scene.press("Aim");
  scene.run(0.3);
  ASSERT_TRUE(scene.aim().aiming());
  EXPECT_TRUE(scene.manager().IsOverriding(&scene.aim()));
  EXPECT_FALSE(scene.manager().CanSprint());
  // Swing the camera a quarter turn to the right.
  scene.stick("Analog X", {0.25f, 0});
  for (int i = 0; i < 600 && math::DeltaAngle(0, scene.camera().GetH()) < 90; ++i) scene.frames(1);
  scene.releaseStick("Analog X");
  // The turn slows as it closes (its rate is proportional to the angle left).
  scene.run(4.0);
  EXPECT_NEAR(std::fabs(math::DeltaAngle(scene.yaw(), scene.camera().GetH())), 0, 2);
  EXPECT_NEAR(std::fabs(math::DeltaAngle(scene.yaw(), 90)), 0, 6);
  EXPECT_LT(math::Magnitude(scene.horizontalVelocity()), 0.1f) << "aiming stands still";
  // The camera sits over the right shoulder; the shoulder button swaps it.
  EXPECT_GT(scene.camera().targetCamOffset().y, 0.3f);
  scene.press("Aim Shoulder");
  scene.frames(2);
  scene.release("Aim Shoulder");
  EXPECT_LT(scene.aim().settings.aimPivotOffset.x, 0);

  scene.release("Aim");
  scene.run(0.5);
  EXPECT_FALSE(scene.aim().aiming());
  EXPECT_FALSE(scene.manager().IsOverriding());
  EXPECT_FALSE(scene.camera().isCustomOffset());
  EXPECT_TRUE(scene.manager().CanSprint());
}

TEST(OnFootScene, AimTapsAndQuickRePressesAimOnceOrNotAtAll) {
  struct Case {
    const char* name;
    double hold;       // first press (negative: held on)
    double gap;        // released before pressing again (negative: no second press)
    bool aimingAfter;  // 0.6 s after the last press
  } cases[] = {
      {"one-frame tap", 1.0 / 60, -1, false},
      {"held", -1, -1, true},
      // Released before the override landed, pressed again: the old release
      // must not revoke the new aim.
      {"re-press while arming", 0.1, 0.1, true},
      // Released after a full aim and pressed again before the revoke.
      {"re-press before the revoke", 0.5, 0.1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnFootScene scene;
    scene.press("Aim");
    if (c.hold >= 0) {
      scene.run(c.hold);
      scene.release("Aim");
    }
    if (c.gap >= 0) {
      scene.run(c.gap);
      scene.press("Aim");
    }
    scene.run(0.6);
    EXPECT_EQ(scene.aim().aiming(), c.aimingAfter);
    EXPECT_EQ(scene.manager().IsOverriding(&scene.aim()), c.aimingAfter);
    EXPECT_EQ(scene.camera().isCustomOffset(), c.aimingAfter);
  }
}

TEST(OnFootScene, TheOrbitCameraFollowsAndKeepsClearOfAWall) {
  OnFootScene scene;
  auto& camera = scene.camera();
  const Transform& cam = camera.transform();
  // Following: about 3 m behind the pivot while walking ahead.
  scene.stick("Horizontal", {0, 1});
  scene.run(2.0);
  const Vec3 pivot = scene.position() + camera.settings.pivotOffset;
  EXPECT_NEAR(math::Distance(cam.position(), pivot), 3, 0.3f);
  EXPECT_LT(cam.position().z, scene.position().z);
  scene.releaseStick("Horizontal");

  // Back to 1.5 m in front of the wall's face: the camera stays on this side.
  const float wallFace = Ridcore::OnFootTestScene::kWallCentre.z + Ridcore::OnFootTestScene::kWallSize.z / 2;
  scene.body().setPosition({0, 0, wallFace + 1.5f});
  scene.run(1.5);
  EXPECT_GT(cam.position().z, wallFace + 0.1f);
  EXPECT_LT(math::Distance(cam.position(), scene.position() + camera.settings.pivotOffset), 2.0f) << "pulled in";
  EXPECT_GT(math::Dot(cam.forward(), math::kForward), 0.9f) << "still looking the same way";

  // Away from the wall it backs out to its full distance again.
  scene.body().setPosition({0, 0, 0});
  scene.run(1.5);
  EXPECT_NEAR(math::Distance(cam.position(), scene.position() + camera.settings.pivotOffset), 3, 0.1f);
}

TEST(OnFootScene, TwoFingersDriveTheStickAndAButtonAtOnce) {
  OnFootScene scene;
  scene.camera().settings.camTouchscreen = true;
  scene.stick("Horizontal", {0, 1});
  scene.press("Jump");
  scene.frames(1);
  EXPECT_GT(VirtualInput::GetAxis(scene.world(), "Vertical"), 0.9f);
  EXPECT_TRUE(VirtualInput::GetButton(scene.world(), "Jump"));
  // The stick's finger moving does not turn the camera.
  const float yaw = scene.camera().GetH();
  scene.stick("Horizontal", {0.2f, 1});
  scene.frames(1);
  EXPECT_EQ(scene.camera().NonAnalogScreenMove(), -1);
  EXPECT_FLOAT_EQ(scene.camera().GetH(), yaw);
  scene.run(0.2);
  EXPECT_TRUE(scene.move().jumpPending());
  EXPECT_GT(scene.position().y, 0.3f) << "a running jump, stick and button together";
}

TEST(OnFootScene, AHintShowsOnEntryChangesOnAOneFramePressAndGoesOnExit) {
  OnFootScene scene;
  auto* tutorialObject = scene.world().Find(Ridcore::OnFootTestScene::kTutorial);
  ASSERT_NE(tutorialObject, nullptr);
  auto& tutorial = *tutorialObject->GetComponent<Ridcore::ControlsTutorial>();
  auto* hint = scene.world().Find(Ridcore::OnFootTestScene::kHint)->GetComponent<Ridcore::HintManagement>();
  // Walk into the volume (it spans z 4..8) and stop inside.
  scene.stick("Horizontal", {0, 0.5f});
  for (int i = 0; i < 600 && !tutorial.showMsg(); ++i) scene.frames(1);
  scene.releaseStick("Horizontal");
  scene.run(0.3);
  ASSERT_TRUE(tutorial.showMsg());
  EXPECT_EQ(tutorial.message(), hint->message);
  // A press lasts one frame; frames without a physics step must not miss it.
  scene.press("Sprint");
  scene.frames(1);
  scene.release("Sprint");
  scene.frames(1);
  EXPECT_EQ(tutorial.message(), hint->message2);
  scene.run(1.0);
  EXPECT_GT(tutorial.textAlpha(), 0.4f) << "fading in";
  // Out the far side: hidden, and the volume is gone.
  scene.stick("Horizontal", {0, 1});
  for (int i = 0; i < 600 && tutorial.showMsg(); ++i) scene.frames(1);
  EXPECT_FALSE(tutorial.showMsg());
  scene.frames(1);
  EXPECT_EQ(scene.world().Find(Ridcore::OnFootTestScene::kHint), nullptr);
}
