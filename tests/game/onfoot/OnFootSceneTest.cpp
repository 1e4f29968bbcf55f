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
};

}  // namespace

TEST(OnFootScene, WalkRunAndSprintCarryTheBodyAtTheirAnimationSpeeds) {
  const Gait gaits[] = {
      {"walk", {0, 0.5f}, false, 0.5f * Ridcore::OnFootAnimation::kWalkMetresPerSpeed},
      {"run", {0, 1}, false, 1 * Ridcore::OnFootAnimation::kRunMetresPerSpeed},
      {"sprint", {0, 1}, true, 2 * Ridcore::OnFootAnimation::kSprintMetresPerSpeed},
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
