/*
 * Tests root motion, where a state's velocity is built from parameters and turned by the body's
 * heading. Without a hook the animator moves the transform itself; with applyRootMotion set it
 * hands the velocity over and leaves the transform alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Walking moves forward by "Speed" m/s and sideways by "H"; flying moves nothing.
std::shared_ptr<AnimatorController> WalkController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Speed", AnimatorParameterType::Float);
  c->AddParameter("H", AnimatorParameterType::Float);
  // Each entry is the local velocity for a parameter value of 1; the entries are scaled by their
  // parameters and added up.
  c->AddState({.name = "Walk", .rootMotion = {{"Speed", {0, 0, 1}}, {"H", {1, 0, 0}}}});
  c->AddState({.name = "Fly"});
  return c;
}

struct RootMotionTest : ::testing::Test {
  World world;
  GameObject& body = world.CreateGameObject("Walker");
  Animator& animator = body.AddComponent<Animator>();
  void SetUp() override { animator.setController(WalkController()); }
};

}  // namespace

TEST_F(RootMotionTest, WithoutHookMovesTheTransformAtTheStateVelocity) {
  body.transform().setRotation(math::Euler(0, 90, 0));  // facing +x
  animator.SetFloat("Speed", 2.0f);
  EXPECT_TRUE(animator.hasRootMotion());
  // Read before any step: the velocity follows from the current state, parameters and rotation.
  EXPECT_NEAR(animator.rootVelocity().x, 2.0f, 1e-5f);
  for (int i = 0; i < 50; ++i) world.step(0.02);
  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-3f) << "2 m/s for one second along the body's forward";
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST_F(RootMotionTest, VelocityIsHorizontalWhateverThePitch) {
  body.transform().setRotation(math::Euler(-30, 0, 0));  // nose up
  animator.SetFloat("Speed", 1.0f);
  animator.SetFloat("H", 0.5f);
  const Vec3 v = animator.rootVelocity();
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_NEAR(v.x, 0.5f, 1e-5f);
  // The climbing part of the tilted forward is cut off and the rest is not scaled back up, so 1
  // m/s becomes cos 30 degrees, about 0.87.
  EXPECT_NEAR(v.z, std::cos(30 * math::kDeg2Rad), 1e-5f);
}

TEST_F(RootMotionTest, HookReceivesTheVelocityEveryFixedStepInsteadOfMoving) {
  std::vector<Vec3> received;
  animator.applyRootMotion = [&](Vec3 v) { received.push_back(v); };
  animator.SetFloat("Speed", 3.0f);
  world.step(0.1);  // five fixed steps of 0.02
  ASSERT_EQ(received.size(), 5u);
  EXPECT_NEAR(received.back().z, 3.0f, 1e-5f);
  EXPECT_EQ(body.transform().position(), Vec3(0, 0, 0)) << "the hook's owner moves the body";

  // A state without root motion leaves the body to its own physics.
  received.clear();
  // Speed is still 3 here, so the silence comes from the state.
  animator.Play("Fly");
  world.step(0.1);
  EXPECT_TRUE(received.empty());
}
