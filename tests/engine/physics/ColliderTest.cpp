/*
 * Covers collider shapes and their tie to a rigid body. Meshes and capsules are probed with rays
 * and falling boxes. The other tests change the body during a run, by destroying it, deactivating
 * it or making it kinematic, and check what becomes of the colliders. Most read positions after a
 * known number of steps, at 50 steps to the second.
 */
#include <cmath>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriggerListener.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

using ColliderTest = PhysicsScene;

class EnterCounter : public Behaviour, public TriggerListener {
 public:
  using Behaviour::Behaviour;
  void OnTriggerEnter(Collider&) override { ++enters; }
  int enters = 0;
};

}  // namespace

TEST_F(ColliderTest, BoxLandsOnATriangleMeshAndRaysHitIt) {
  GameObject& ground = world.CreateGameObject("Ground");
  // The scale stretches the mesh from 10 m to 20 m on each side, so the box at x = 15 lands only
  // if the collider applies it.
  ground.transform().setLocalScale({2, 1, 2});
  ground.AddComponent<MeshCollider>().setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                              {0, 2, 1, 0, 3, 2});
  Rigidbody& box = dynamicBox("Box", {15, 2, 0});  // beyond the unscaled mesh
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({-15, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Ground");
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  // Only the normal's line is checked; its sign is left open.
  EXPECT_NEAR(std::abs(hit.normal.y), 1, 1e-4f);
}

TEST_F(ColliderTest, MeshWithBadIndicesHasNoShapeAndSaysSo) {
  GameObject& ground = world.CreateGameObject("Ground");
  // Three indices but two vertices: index 2 points past the end.
  ground.AddComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(log->contains("triangle indices do not fit", LogLevel::Error));
  EXPECT_FALSE(physics().Raycast({0.2f, 1, 0.1f}, {0, -1, 0}));
}

TEST_F(ColliderTest, CapsuleLiesAlongItsDirectionAxis) {
  GameObject& go = world.CreateGameObject("Capsule");
  CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
  capsule.setHeight(4);
  capsule.setRadius(0.5f);
  capsule.setDirection(2);
  // The height counts the round ends, so the capsule reaches 4 / 2 = 2 m along z. The rays below
  // fall just inside that end, at 1.8, and just outside, at 2.2.
  EXPECT_NEAR(capsule.bounds().extents.z, 2, 1e-3f);
  EXPECT_NEAR(capsule.bounds().extents.x, 0.5f, 1e-3f);
  EXPECT_TRUE(physics().Raycast({0, 5, 1.8f}, {0, -1, 0}));
  EXPECT_FALSE(physics().Raycast({0, 5, 2.2f}, {0, -1, 0}));
}

TEST_F(ColliderTest, TriggerUnderABodyMovesWithIt) {
  // Without gravity the carrier keeps a straight line and a constant speed, so a push from the
  // trigger would show in its velocity.
  physics().setGravity({0, 0, 0});
  Rigidbody& carrier = dynamicBox("Carrier", {-5, 0, 0}, Vec3(0.2f));
  GameObject& sensor = world.CreateGameObject("Sensor", &carrier.transform());
  sensor.AddComponent<SphereCollider>().setIsTrigger(true);
  auto& counter = sensor.AddComponent<EnterCounter>();
  // Beside the path: within the sensor's reach, clear of the carrier's box.
  GameObject& post = staticBox("Post", {0, 0, 0.45f}, Vec3(0.2f));
  carrier.setVelocity({5, 0, 0});
  steps(60);  // from x = -5 to x = 1
  EXPECT_EQ(counter.enters, 1);
  EXPECT_EQ(post.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), &carrier);
  EXPECT_NEAR(carrier.velocity().x, 5, 1e-4f) << "the trigger pushed nothing";

  // Destroys the body component only; the object and its child sensor stay in the world.
  world.Destroy(carrier);
  steps(2);
  EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), nullptr) << "left standing where it was";
}

TEST_F(ColliderTest, BodyLeavingTheSimulationLeavesItsCollidersStatic) {
  Rigidbody& body = dynamicBox("Box", {0, 5, 0});
  GameObject& box = body.gameObject();
  steps(5);
  const float heightWhenRemoved = box.transform().position().y;
  world.Destroy(body);
  steps(10);
  // A body still falling would drop about 0.4 m in these 10 steps, far beyond the tolerance.
  EXPECT_NEAR(box.transform().position().y, heightWhenRemoved, 0.05f);
  Collider* collider = box.GetComponent<Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(ColliderTest, DeactivatedBodyStopsAndResumesWhenActiveAgain) {
  floor();
  Rigidbody& box = dynamicBox("Box", {0, 5, 0});
  box.gameObject().SetActive(false);
  steps(20);
  EXPECT_NEAR(box.transform().position().y, 5, 1e-6f);
  // The ray is 6 m long and ends at y = 4, so it would cross the box at 5 but cannot reach the
  // floor and report that instead.
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 6));
  box.gameObject().SetActive(true);
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, KinematicSwitchTakesEffectFromTheNextStep) {
  Rigidbody& box = dynamicBox("Box", {0, 5, 0});
  steps(5);
  box.setIsKinematic(true);
  // Read right after the switch, since the body must not move in any later step, even though it
  // was falling.
  const float y = box.transform().position().y;
  steps(10);
  EXPECT_NEAR(box.transform().position().y, y, 1e-6f);
  box.setIsKinematic(false);
  steps(10);
  // Falling from rest for 0.2 s already covers about 0.2 m, so the check does not depend on the
  // speed from before the switch.
  EXPECT_LT(box.transform().position().y, y - 0.1f);
}
