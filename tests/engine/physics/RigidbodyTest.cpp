/*
 * Builds small scenes, advances the simulation by a fixed number of steps and compares the
 * resulting poses and velocities with values worked out by hand. The fixture switches gravity off,
 * so a test about falling sets it again for itself. Bodies come from ball() or from the box
 * helpers of the base scene, and OnFixedUpdate lets a lambda write to a body from inside a step
 * instead of between steps. Expected values depend on kStep and on the number of steps run, so
 * changing a step count means working out the numbers again.
 */
#include <functional>
#include <vector>

#include "PhysicsScene.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

struct RigidbodyTest : PhysicsScene {
  void SetUp() override {
    PhysicsScene::SetUp();
    // Without gravity a free body keeps its velocity, so what a test measures comes from its own
    // pushes.
    physics().setGravity({0, 0, 0});
  }
  // A 2 kg sphere of radius 0.5 (inertia 0.4 m r^2 = 0.2 about every axis).
  Rigidbody& ball() {
    GameObject& go = world.CreateGameObject("Ball");
    go.AddComponent<SphereCollider>().setRadius(0.5f);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.setMass(2);
    // Zero drag and an unlimited spin keep the angular results exact: the 5 rad/s given by an
    // impulse of 1 on inertia 0.2 would shrink under any drag.
    body.setAngularDrag(0);
    body.setMaxAngularVelocity(math::kInfinity);
    return body;
  }
};

// Runs a callback in FixedUpdate.
class OnFixedUpdate : public Behaviour {
 public:
  OnFixedUpdate(GameObject& go, std::function<void(int)> call) : Behaviour(go), call_(std::move(call)) {}

 protected:
  // Passes the number of earlier calls: 0 in the first fixed step this component sees, 1 in the
  // second.
  void FixedUpdate() override { call_(step_++); }

 private:
  std::function<void(int)> call_;
  int step_ = 0;
};

struct ModeCase {
  ForceMode mode;
  float linearChange;   // of 4 N along x on 2 kg over one 0.02 s step
  float angularChange;  // of 1 N m about y on inertia 0.2
};

}  // namespace

// Tolerance 1e-4: one Bullet step integrates exactly dv = F/m dt.
TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsItsDefinitionSays) {
  // Force divides by mass and multiplies by time: 4 / 2 * 0.02 = 0.04 m/s and 1 / 0.2 * 0.02 = 0.1
  // rad/s. Acceleration leaves out the mass (0.08 and 0.02), Impulse the time (2 and 5), and
  // VelocityChange both (4 and 1).
  const ModeCase cases[] = {
      {ForceMode::Force, 4.0f / 2 * kStep, 1.0f / 0.2f * kStep},
      {ForceMode::Acceleration, 4.0f * kStep, 1.0f * kStep},
      {ForceMode::Impulse, 4.0f / 2, 1.0f / 0.2f},
      {ForceMode::VelocityChange, 4.0f, 1.0f},
  };
  std::vector<Rigidbody*> balls;
  for (const ModeCase& c : cases) {
    Rigidbody& body = ball();
    // Ten metres between centres lets all four balls share one step without touching.
    body.transform().setPosition({10.0f * static_cast<float>(balls.size()), 0, 0});
    body.AddForce({4, 0, 0}, c.mode);
    body.AddTorque({0, 1, 0}, c.mode);
    balls.push_back(&body);
  }
  steps(1);
  for (size_t i = 0; i < balls.size(); ++i) {
    const ModeCase& c = cases[i];
    EXPECT_NEAR(balls[i]->velocity().x, c.linearChange, 1e-4f) << i;
    EXPECT_NEAR(balls[i]->angularVelocity().y, c.angularChange, 1e-4f) << i;
    // The new velocity already acts on the position in the same step: for Force, 0.04 * 0.02 =
    // 0.0008 m. Subtracting 10 * i removes the ball's starting place.
    EXPECT_NEAR(balls[i]->transform().position().x - 10.0f * static_cast<float>(i), c.linearChange * kStep, 1e-5f)
        << "the change moves it in that step";
  }
}

TEST_F(RigidbodyTest, RelativeTorqueAndForceUseTheBodysLocalAxesAndInertia) {
  // Box 1 x 2 x 3, 1 kg: Ix = (4 + 9) / 12, turned so that its x points up.
  Rigidbody& body = dynamicBox("Box", {0, 0, 0}, {1, 2, 3}, 1);
  body.setAngularDrag(0);
  // A quarter turn takes local x to world y, so both relative pushes must appear in the y
  // components and leave x at zero.
  body.transform().setRotation(math::AngleAxis(90, math::kForward));
  body.AddRelativeTorque({1, 0, 0}, ForceMode::Force);
  body.AddRelativeForce({1, 0, 0}, ForceMode::VelocityChange);
  steps(1);
  // Torque 1 over inertia 13/12 for 0.02 s gives about 0.0185 rad/s. Taking the inertia of the
  // box's local y axis, 10/12, would give 0.024.
  const float expected = 12.0f / 13.0f * kStep;
  EXPECT_NEAR(body.angularVelocity().y, expected, 1e-4f);
  EXPECT_NEAR(body.angularVelocity().x, 0, 1e-5f);
  EXPECT_NEAR(body.velocity().y, 1, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 0, 1e-5f);
}

TEST_F(RigidbodyTest, CentreOfMassComesFromTheCollidersAndCanBeSet) {
  // Two equal boxes, one on a child 2 m along x: the centre lies halfway.
  GameObject& root = world.CreateGameObject("Root");
  root.AddComponent<BoxCollider>();
  GameObject& part = world.CreateGameObject("Part", &root.transform());
  part.transform().setLocalPosition({2, 0, 0});
  part.AddComponent<BoxCollider>();
  Rigidbody& body = root.AddComponent<Rigidbody>();
  body.setAngularDrag(0);
  EXPECT_NEAR(body.centerOfMass().x, 1, 1e-5f);
  // Part has no body of its own, so its collider counts towards the body on Root.
  ASSERT_EQ(body.colliders().size(), 2u);

  // A push through the centre does not turn it; one at the origin does.
  body.AddForceAtPosition({0, 0, 1}, body.worldCenterOfMass(), ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(glm::length(body.angularVelocity()), 0, 1e-5f);
  // The origin lies 1 m to the -x side of the centre; that arm crossed with an impulse along +z
  // gives a turn about +y, hence the positive spin expected below.
  body.AddForceAtPosition({0, 0, 1}, body.transform().position(), ForceMode::Impulse);
  steps(1);
  EXPECT_GT(body.angularVelocity().y, 0.1f);

  // The centre is given in local space. No step runs before the check, so the world centre must
  // follow at once, also for a body that has already turned.
  body.setCenterOfMass({0, -0.5f, 0});
  EXPECT_NEAR(glm::distance(body.worldCenterOfMass(), body.transform().TransformPoint({0, -0.5f, 0})), 0, 1e-5f);
  body.ResetCenterOfMass();
  steps(1);
  EXPECT_NEAR(body.centerOfMass().x, 1, 1e-5f);
}

TEST_F(RigidbodyTest, SettingTheCentreOfMassKeepsAPoseWrittenThatFrame) {
  // A spinning body moved far away, then given a new centre in the same
  // frame: it stays where it was put, and only the new centre's own offset
  // (0.1 m, turning at 1 rad/s) adds to its velocity.
  struct Case {
    const char* name;
    bool kinematic;
  };
  for (const Case& c : {Case{"dynamic", false}, Case{"kinematic", true}}) {
    SCOPED_TRACE(c.name);
    Rigidbody& body = ball();
    body.transform().setPosition({0, 0, 0});
    body.setIsKinematic(c.kinematic);
    body.setAngularVelocity({0, 1, 0});
    steps(1);
    // One more step at 1 rad/s turns the body by about 0.02 rad, which keeps the dot product near
    // 1. The absolute value is needed because q and -q are the same rotation.
    const Quat turned = body.transform().rotation();
    body.gameObject().AddComponent<OnFixedUpdate>([&](int step) {
      if (step != 0) return;
      body.setPosition({50, 0, 0});
      body.setCenterOfMass({0.1f, 0, 0});
    });
    steps(1);
    EXPECT_NEAR(body.transform().position().x, 50, 0.01f);
    // Moving 50 m within one step must not be reported as a speed of 2500 m/s.
    EXPECT_NEAR(glm::length(body.velocity()), c.kinematic ? 0.0f : 0.1f, 0.02f);
    EXPECT_NEAR(glm::distance(body.worldCenterOfMass(), body.transform().TransformPoint({0.1f, 0, 0})), 0, 1e-5f);
    EXPECT_GT(std::abs(glm::dot(body.transform().rotation(), turned)), 0.99f) << "no sudden turn";
    // The next case moves its own ball to x = 50 as well, so this one has to leave the scene
    // first.
    body.gameObject().SetActive(false);
  }
}

TEST_F(RigidbodyTest, PositionAndVelocitySetInFixedUpdateTakeEffectInThatStep) {
  Rigidbody& body = dynamicBox("Box", {0, 0, 0});
  body.gameObject().AddComponent<OnFixedUpdate>([&](int step) {
    // Step 1 is the last of the two steps, so the writes have one step to act in. A velocity
    // applied a step late would leave the box at 10 instead of 10.02.
    if (step == 1) {
      body.setPosition({10, 0, 0});
      body.setVelocity({1, 0, 0});
    }
  });
  steps(2);
  EXPECT_NEAR(body.transform().position().x, 10 + 1 * kStep, 1e-5f);
}

TEST_F(RigidbodyTest, AngularSpeedIsCappedAtSevenUnlessUnlimited) {
  Rigidbody& capped = dynamicBox("Capped", {0, 0, 0});
  Rigidbody& free = dynamicBox("Free", {5, 0, 0});
  capped.setAngularDrag(0);
  free.setAngularDrag(0);
  free.setMaxAngularVelocity(math::kInfinity);
  EXPECT_FLOAT_EQ(capped.maxAngularVelocity(), 7);
  capped.setAngularVelocity({0, 50, 0});
  free.setAngularVelocity({0, 50, 0});
  steps(1);
  EXPECT_NEAR(capped.angularVelocity().y, 7, 1e-4f);
  EXPECT_NEAR(free.angularVelocity().y, 50, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesNeitherMoveNorTurnFromTheNextStep) {
  physics().setGravity({0, -9.81f, 0});
  Rigidbody& body = dynamicBox("Box", {0, 5, 0});
  body.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  body.AddTorque({3, 3, 3}, ForceMode::VelocityChange);
  body.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  steps(10);
  EXPECT_NEAR(body.transform().position().y, 5, 1e-5f);
  EXPECT_NEAR(body.transform().position().x, 10 * kStep, 1e-4f) << "free axes still move";
  EXPECT_LT(glm::length(body.angularVelocity()), 1e-6f);

  body.setConstraints(RigidbodyConstraints::None);
  steps(10);
  // Ten steps of free fall from rest cover about 0.22 m, so a released body ends near 4.78.
  EXPECT_LT(body.transform().position().y, 4.9f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsMovePositionPushesAndIsPushedByNothing) {
  Rigidbody& wall = dynamicBox("Kinematic", {0, 0, 0});
  wall.setIsKinematic(true);
  Rigidbody& ball = dynamicBox("Ball", {-3, 0, 0});
  ball.setVelocity({5, 0, 0});
  // The gap between the two unit boxes is 2 m and closes in 0.4 s, so one second of steps includes
  // the hit.
  steps(50);
  EXPECT_NEAR(glm::length(wall.transform().position()), 0, 1e-6f) << "hit at 5 m/s, did not move";
  EXPECT_LT(ball.transform().position().x, -0.9f);

  // Now it sweeps into the ball and drives it along.
  wall.gameObject().AddComponent<OnFixedUpdate>(
      [&](int) { wall.MovePosition(wall.transform().position() + Vec3(-2 * kStep, 0, 0)); });
  // The callback sets a target 0.04 m from the wall's present position in each step, which adds up
  // to -2 m over fifty steps.
  steps(50);
  EXPECT_NEAR(wall.transform().position().x, -2, 1e-3f);
  // The wall's face ends at -2.5, which puts the ball's centre near -3 or beyond; the remaining
  // 0.1 m allows for contact overlap.
  EXPECT_LT(ball.transform().position().x, -2.9f);
  EXPECT_LT(ball.velocity().x, -1.0f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
  staticBox("Wall", {0, 0, 0}, {0.02f, 4, 4});
  auto bullet = [&](float z, CollisionDetectionMode mode) -> Rigidbody& {
    GameObject& go = world.CreateGameObject("Bullet");
    go.transform().setPosition({-3, 0, z});
    go.AddComponent<SphereCollider>().setRadius(0.05f);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.setCollisionDetectionMode(mode);
    body.setVelocity({100, 0, 0});  // 2 m per step
    return body;
  };
  // Separate z lanes keep the bullets apart while both still meet the 4 m wide wall. The discrete
  // one goes from -3 to -1 to 1, so no step ends with it touching the wall.
  Rigidbody& discrete = bullet(-1, CollisionDetectionMode::Discrete);
  Rigidbody& continuous = bullet(1, CollisionDetectionMode::Continuous);
  steps(5);
  EXPECT_GT(discrete.transform().position().x, 1) << "tunnels through";
  EXPECT_LT(continuous.transform().position().x, 0);
}

TEST_F(RigidbodyTest, BoxComesToRestOnTheFloor) {
  physics().setGravity({0, -9.81f, 0});
  floor();
  Rigidbody& box = dynamicBox("Box", {0, 2, 0});
  // The drop of 1.5 m takes about 0.55 s of these two seconds; the rest is for settling.
  steps(100);
  // Resting half a size above the floor, within the solver's slop.
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(box.velocity()), 0.05f);
}

TEST_F(RigidbodyTest, ChildBodiesOfMovingBodiesKeepTheirOwnSimulatedPose) {
  physics().setGravity({0, -10, 0});
  Rigidbody& parent = dynamicBox("Parent", {0, 10, 0});
  GameObject& childObject = world.CreateGameObject("Child", &parent.transform());
  childObject.transform().setLocalPosition({3, 0, 0});
  childObject.AddComponent<BoxCollider>();
  Rigidbody& child = childObject.AddComponent<Rigidbody>();
  steps(10);
  // Both fell freely by the same amount; the child was not moved twice.
  EXPECT_NEAR(parent.transform().position().y, child.transform().position().y, 1e-4f);
  EXPECT_NEAR(child.transform().position().x, 3, 1e-4f);
  // Shows that the pair really fell, about 0.22 m, since equal heights alone would also hold for
  // two bodies that never moved.
  EXPECT_LT(parent.transform().position().y, 9.85f);
}
