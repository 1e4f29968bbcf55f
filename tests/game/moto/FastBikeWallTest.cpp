// A bike ridden fast into a thin wall stops at it: its frame and wheels are
// swept for the step's motion, so none of them passes through, and the fork
// and swingarm between them stay behind the wall too.
#include <gtest/gtest.h>

#include <memory>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kWallNear = 20.0f;  // z of the wall's near face

struct WallCase {
  float speed;      // m/s along +z
  float thickness;  // m
};

}  // namespace

TEST(FastBikeWallTest, ABikeRiddenIntoAThinWallStopsAtIt) {
  for (const WallCase c : {WallCase{40, 0.2f}, WallCase{80, 0.2f}, WallCase{40, 0.02f}}) {
    SCOPED_TRACE(::testing::Message() << c.speed << " m/s, wall " << c.thickness << " m");
    World world;
    world.log().addSink(std::make_shared<CaptureLogSink>());
    Ridcore::RegisterGameContent(world, {});
    GameObject& ground = world.CreateGameObject("Chao");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({100, 1, 200});
    GameObject& wall = world.CreateGameObject("Muro");
    wall.transform().setPosition({0, 2, kWallNear + c.thickness * 0.5f});
    wall.AddComponent<BoxCollider>().setSize({20, 4, c.thickness});
    GameObject* bike = world.Instantiate(Ridcore::MotoTemplates::kStreetBike,
                                         {0, Ridcore::MotoTemplates::kWheelRadius, 0}, math::kIdentity);
    ASSERT_NE(bike, nullptr);
    world.step(1.0 / 60.0);
    const auto bodies = bike->GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodies.size(), 5u) << "the frame, the fork, the swingarm and two wheels";
    for (Rigidbody* body : bodies) body->setVelocity({0, 0, c.speed});
    for (int frame = 0; frame < 60; ++frame) {
      world.step(1.0 / 60.0);
      for (Rigidbody* body : bodies) {
        ASSERT_LT(body->worldCenterOfMass().z, kWallNear) << body->gameObject().name() << " at frame " << frame;
      }
    }
    float fastest = 0;
    for (Rigidbody* body : bodies) fastest = std::max(fastest, body->velocity().z);
    EXPECT_LT(fastest, 5.0f) << "stopped at the wall";
  }
}
