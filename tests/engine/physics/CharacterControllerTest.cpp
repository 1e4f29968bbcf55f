/*
 * Walks capsule characters into walls, steps and floors and checks where they end up. A small
 * behaviour moves its controller once per frame, so the tests only set a speed, run a number of
 * frames and read the positions. With 50 frames to the second, a speed of 2 m/s means 2 m after 50
 * steps.
 */
#include "PhysicsScene.h"
#include "engine/physics/CharacterController.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

// Walks its controller at a fixed speed every frame.
class Walker : public Behaviour {
 public:
  Walker(GameObject& go, Vec3 speed) : Behaviour(go), speed(speed) {}
  Vec3 speed;
  bool grounded = false;

 protected:
  // Keeps the answer of the latest move, so a test can read it after the last frame.
  void Update() override { grounded = GetComponent<CharacterController>()->SimpleMove(speed); }
};

struct CharacterControllerTest : PhysicsScene {
  // A 2 m capsule of radius 0.5 whose bottom starts just above y = `feet`.
  CharacterController& character(const Vec3& speed, float feet = 0) {
    GameObject& go = world.CreateGameObject("Character");
    // The centre is 1 m above the feet, and the extra centimetre keeps the capsule from starting
    // inside the floor.
    go.transform().setPosition({0, feet + 1.01f, 0});
    CharacterController& controller = go.AddComponent<CharacterController>();
    walker = &go.AddComponent<Walker>(speed);
    return controller;
  }
  // Points to the walker of the latest character() call and is null before the first.
  Walker* walker = nullptr;
};

}  // namespace

// Tolerance 2 cm on positions after one second at 50 frames per second.
TEST_F(CharacterControllerTest, WalkingIntoAWallSlidesAlongIt) {
  floor();
  staticBox("Wall", {0, 1, 2}, {20, 2, 1});  // its face at z = 1.5
  CharacterController& controller = character({2, 0, 4});
  steps(50);
  const Vec3 p = controller.transform().position();
  EXPECT_NEAR(p.z, 1.0f, 0.02f) << "stopped by the wall, a radius from its face";
  EXPECT_NEAR(p.x, 2.0f, 0.1f) << "kept the speed along the wall";
  EXPECT_NEAR(p.y, 1.0f, 0.02f);
  EXPECT_TRUE(walker->grounded);
  EXPECT_TRUE(HasFlag(controller.collisionFlags(), CollisionFlags::Sides));
  EXPECT_NEAR(controller.velocity().x, 2, 0.05f);
}

TEST_F(CharacterControllerTest, FallsUnderGravityUntilItLands) {
  floor();
  CharacterController& controller = character({0, 0, 0}, 2);
  steps(10);
  // After 0.2 s of falling from 3.01 m the centre is near 2.8 m, well above its resting height of
  // 1 m.
  EXPECT_FALSE(controller.isGrounded());
  EXPECT_LT(controller.transform().position().y, 3.0f);
  steps(60);
  EXPECT_TRUE(controller.isGrounded());
  EXPECT_NEAR(controller.transform().position().y, 1.0f, 0.02f);
}

TEST_F(CharacterControllerTest, ClimbsLowStepsAndStopsAtHighOnes) {
  floor();
  staticBox("Step", {-3, 0.1f, 2}, {2, 0.2f, 2});  // 0.2 m high, from z = 1
  staticBox("Ledge", {3, 0.3f, 2}, {2, 0.6f, 2});  // 0.6 m, above the 0.3 m step offset
  CharacterController& climber = character({0, 0, 2});
  // Moved before the first step, so the walk starts in front of the low step and not between the
  // two.
  climber.transform().setPosition({-3, 1.01f, 0});
  GameObject& other = world.CreateGameObject("Blocked");
  other.transform().setPosition({3, 1.01f, 0});
  CharacterController& blocked = other.AddComponent<CharacterController>();
  other.AddComponent<Walker>(Vec3(0, 0, 2));
  steps(50);
  EXPECT_NEAR(climber.transform().position().y, 1.2f, 0.03f);
  EXPECT_GT(climber.transform().position().z, 1.5f);
  // The ledge's face is at z = 1, so the centre stops a radius before it, at 0.5.
  EXPECT_LT(blocked.transform().position().z, 0.55f);
  EXPECT_NEAR(blocked.transform().position().y, 1.0f, 0.03f);
}
