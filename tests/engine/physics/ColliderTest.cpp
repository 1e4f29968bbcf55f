/*
 * Builds small scenes, advances them by fixed steps and checks the result through transforms,
 * raycasts and the body each collider reports as attached. The tests share the PhysicsScene
 * fixture, which supplies the world, the physics system and the helpers for floors and boxes.
 * Several change a body or collider between two runs of steps, to see that the simulation follows
 * the change. The last two tests run a table of cases in one scene, so each case gets its own
 * stretch of x or z, out of reach of the others.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriggerListener.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

using ColliderTest = PhysicsScene;

// Counts trigger entries reported to its object, whichever collider entered.
class EnterCounter : public Behaviour, public TriggerListener {
 public:
  using Behaviour::Behaviour;
  void OnTriggerEnter(Collider&) override { ++enters; }
  int enters = 0;
};

}  // namespace

TEST_F(ColliderTest, BoxLandsOnATriangleMeshAndRaysHitIt) {
  GameObject& ground = world.CreateGameObject("Ground");
  // Stretches the mesh from 10 to 20 units each way in x and z, so the box at x = 15 and the ray
  // at x = -15 meet it only if the scale is applied.
  ground.transform().setLocalScale({2, 1, 2});
  ground.AddComponent<MeshCollider>().setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                              {0, 2, 1, 0, 3, 2});
  Rigidbody& box = dynamicBox("Box", {15, 2, 0});  // beyond the unscaled mesh
  steps(100);
  // A unit box rests with its centre half its height above the ground at y = 0.
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({-15, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Ground");
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  // The sign is ignored, so the normal may face either way.
  EXPECT_NEAR(std::abs(hit.normal.y), 1, 1e-4f);
}

TEST_F(ColliderTest, MeshWithBadIndicesHasNoShapeAndSaysSo) {
  GameObject& ground = world.CreateGameObject("Ground");
  // Index 2 asks for a third vertex, but only two are given.
  ground.AddComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(log->contains("triangle indices do not fit", LogLevel::Error));
  EXPECT_FALSE(physics().Raycast({0.2f, 1, 0.1f}, {0, -1, 0}));
}

TEST_F(ColliderTest, CapsuleLiesAlongItsDirectionAxis) {
  GameObject& go = world.CreateGameObject("Capsule");
  CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
  // The height includes the round ends: 4 along z gives an extent of 2, while x keeps the radius
  // of 0.5.
  capsule.setHeight(4);
  capsule.setRadius(0.5f);
  capsule.setDirection(2);
  EXPECT_NEAR(capsule.bounds().extents.z, 2, 1e-3f);
  EXPECT_NEAR(capsule.bounds().extents.x, 0.5f, 1e-3f);
  // At z = 1.8 the ray crosses the round end, whose centre is at z = 1.5; at 2.2 it is past the
  // tip at 2.
  EXPECT_TRUE(physics().Raycast({0, 5, 1.8f}, {0, -1, 0}));
  EXPECT_FALSE(physics().Raycast({0, 5, 2.2f}, {0, -1, 0}));
}

TEST_F(ColliderTest, TriggerUnderABodyMovesWithIt) {
  // Without gravity the carrier keeps a straight path and a constant speed, which the velocity
  // check below relies on.
  physics().setGravity({0, 0, 0});
  Rigidbody& carrier = dynamicBox("Carrier", {-5, 0, 0}, Vec3(0.2f));
  // The sensor has no body of its own; as a child of the carrier its collider belongs to the
  // carrier's body.
  GameObject& sensor = world.CreateGameObject("Sensor", &carrier.transform());
  sensor.AddComponent<SphereCollider>().setIsTrigger(true);
  auto& counter = sensor.AddComponent<EnterCounter>();
  // Beside the path: within the sensor's reach, clear of the carrier's box.
  GameObject& post = staticBox("Post", {0, 0, 0.45f}, Vec3(0.2f));
  carrier.setVelocity({5, 0, 0});
  // Six metres at 5 m/s take 1.2 s, so a step is 0.02 s. The sensor passes the post at x = 0 and
  // leaves it behind, which must count as one entry.
  steps(60);  // from x = -5 to x = 1
  EXPECT_EQ(counter.enters, 1);
  EXPECT_EQ(post.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), &carrier);
  EXPECT_NEAR(carrier.velocity().x, 5, 1e-4f) << "the trigger pushed nothing";

  // Destroys only the Rigidbody component; the carrier's object and the sensor under it remain.
  world.Destroy(carrier);
  steps(2);
  EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), nullptr) << "left standing where it was";
}

TEST_F(ColliderTest, BodyLeavingTheSimulationLeavesItsCollidersStatic) {
  Rigidbody& body = dynamicBox("Box", {0, 5, 0});
  GameObject& box = body.gameObject();
  steps(5);
  // Read after the fall has begun, so it is the height at the moment of removal and not the
  // starting height of 5.
  const float heightWhenRemoved = box.transform().position().y;
  world.Destroy(body);
  steps(10);
  // A body still falling would drop well beyond this tolerance in ten steps.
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
  // The ray is 6 long and ends at y = 4: far enough to cross the box around y = 5, too short to
  // reach the floor and hit that instead.
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 6));
  box.gameObject().SetActive(true);
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, KinematicSwitchTakesEffectFromTheNextStep) {
  Rigidbody& box = dynamicBox("Box", {0, 5, 0});
  steps(5);
  box.setIsKinematic(true);
  // Taken before any further step, so even a single step of falling after the switch would show.
  const float y = box.transform().position().y;
  steps(10);
  EXPECT_NEAR(box.transform().position().y, y, 1e-6f);
  box.setIsKinematic(false);
  steps(10);
  // Falling must resume by itself once the body is dynamic again.
  EXPECT_LT(box.transform().position().y, y - 0.1f);
}

TEST_F(ColliderTest, BodiesOfOneOrMoreCollidersRestOnTheFloorAndRaysFindTheRightOne) {
  // Each body lands on the floor from 1 m up; then the top of its resting
  // box is 1 m up, a ray from above finds that collider there, and where a
  // second collider was taken away it finds the floor.
  struct Case {
    const char* name;
    // Run with the root already placed, so the colliders and body are created at the case's
    // position.
    std::function<void(GameObject& root)> build;  // adds the colliders and the body
    std::function<void(GameObject& root)> after;  // a change once it rests, or none
  };
  const Case cases[] = {
      {"one centred box",
       [](GameObject& root) {
         root.AddComponent<BoxCollider>();
         root.AddComponent<Rigidbody>();
       },
       nullptr},
      {"one box off a centre of mass that is set",
       [](GameObject& root) {
         // The box spans 0 to 1 above the root, so the root itself rests at y = 0 and the top is
         // still at 1.
         root.AddComponent<BoxCollider>().setCenter({0, 0.5f, 0});
         root.AddComponent<Rigidbody>().setCenterOfMass({0, 0.25f, 0});
       },
       nullptr},
      {"one long box turned on a child",
       [&](GameObject& root) {
         GameObject& part = world.CreateGameObject("Part", &root.transform());
         // Lays the box's long side flat along x, leaving a height of 1; without the turn its top
         // would rest at 2.
         part.transform().setLocalRotation(math::AngleAxis(90, math::kForward));
         part.AddComponent<BoxCollider>().setSize({1, 2, 1});
         root.AddComponent<Rigidbody>();
       },
       nullptr},
      {"two boxes, then one",
       [&](GameObject& root) {
         root.AddComponent<BoxCollider>();
         GameObject& part = world.CreateGameObject("Part", &root.transform());
         // Three units along x, where the second ray below looks once this child has been
         // deactivated.
         part.transform().setLocalPosition({3, 0, 0});
         part.AddComponent<BoxCollider>();
         root.AddComponent<Rigidbody>();
       },
       [](GameObject& root) { root.transform().GetChild(0)->gameObject().SetActive(false); }},
  };
  floor();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& root = world.CreateGameObject(c.name);
    root.transform().setPosition({x, 1.5f, 0});
    c.build(root);
    steps(60);
    if (c.after) {
      c.after(root);
      // Gives the body time to settle again on the collider that is left.
      steps(30);
    }
    // Uses where the body came to rest, which may differ slightly from where it was placed.
    const Vec3 at = root.transform().position();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({at.x, 5, at.z}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 0.03f);
    ASSERT_NE(hit.collider, nullptr);
    // Holds for a collider on a child too: it must name the root's body.
    EXPECT_EQ(hit.collider->attachedRigidbody(), root.GetComponent<Rigidbody>());
    if (c.after) {
      ASSERT_TRUE(physics().Raycast({at.x + 3, 5, at.z}, {0, -1, 0}, hit));
      EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    }
    // Wider than any case, whose colliders reach at most 3.5 from the root.
    x += 10;
  }
}

// Colliders whose shapes come out the same share one; a collider changed
// afterwards, or one that differs in anything, keeps its own.
TEST_F(ColliderTest, CollidersOfEqualShapesStayTheirOwnSizeWhenOneChanges) {
  using Make = std::function<void(GameObject&)>;
  // The size is captured by value because the returned function runs after this call has ended and
  // its parameter is gone.
  const auto box = [](Vec3 size) { return Make([=](GameObject& go) { go.AddComponent<BoxCollider>().setSize(size); }); };
  const auto sphere = [](float r) { return Make([=](GameObject& go) { go.AddComponent<SphereCollider>().setRadius(r); }); };
  const auto capsule = [](int axis) {
    return Make([=](GameObject& go) {
      CapsuleCollider& c = go.AddComponent<CapsuleCollider>();
      c.setRadius(0.5f);
      c.setHeight(3);
      c.setDirection(axis);
    });
  };
  struct Case {
    const char* name;
    Make first;  // at x = 0
    Make other;  // at x = 4
    std::function<void(GameObject& first)> afterwards;
    // Objects sit at y = 0 without a body, so a top is half the height: the upright capsule of
    // height 3 gives 1.5, and the one lying along x gives its radius, 0.5.
    float firstTop;  // where rays from above meet them
    float otherTop;
  } cases[] = {
      {"boxes, the first resized afterwards", box(Vec3(1)), box(Vec3(1)),
       [](GameObject& go) { go.GetComponent<BoxCollider>()->setSize(Vec3(2)); }, 1.0f, 0.5f},
      {"boxes of other heights", box(Vec3(1)), box({1, 3, 1}), nullptr, 0.5f, 1.5f},
      {"spheres of other radii", sphere(0.5f), sphere(1.0f), nullptr, 0.5f, 1.0f},
      {"capsules along other axes", capsule(1), capsule(0), nullptr, 1.5f, 0.5f},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    z += 10;  // each case in its own lane
    GameObject& first = world.CreateGameObject("First");
    first.transform().setPosition({0, 0, z});
    c.first(first);
    GameObject& other = world.CreateGameObject("Other");
    other.transform().setPosition({4, 0, z});
    c.other(other);
    // Both colliders go through a step while still equal, so the resize in the first case acts on
    // shapes already in use.
    steps(1);
    if (c.afterwards) c.afterwards(first);
    // Lets the change take effect before the rays are cast: the first box must then reach 1.0
    // while the other stays at 0.5.
    steps(1);
    for (GameObject* go : {&first, &other}) {
      RaycastHit hit;
      ASSERT_TRUE(physics().Raycast(go->transform().position() + Vec3(0, 10, 0), {0, -1, 0}, hit));
      EXPECT_EQ(&hit.collider->gameObject(), go);
      EXPECT_NEAR(hit.point.y, go == &first ? c.firstTop : c.otherTop, 0.01f) << go->name();
    }
  }
}
