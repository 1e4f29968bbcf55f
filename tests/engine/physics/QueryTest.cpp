#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsScene.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

struct QueryTest : PhysicsScene {
  void SetUp() override {
    PhysicsScene::SetUp();
    physics().setGravity({0, 0, 0});
  }
};

}  // namespace

// Tolerance 1e-3 m on hit points and distances (Bullet's convex ray cast).
TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndOwners) {
  staticBox("Wall", {0, 0, 5}, {4, 4, 1});
  Rigidbody& body = dynamicBox("Crate", {0, 0, -5});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_EQ(hit.rigidbody, nullptr);

  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, -2}, hit, 10));
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_EQ(hit.transform, &body.transform());
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, -1}, 4.4f)) << "beyond the maximum distance";
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0})) << "nothing that way, however far";
}

TEST_F(QueryTest, ColliderAroundTheOriginIsNotReported) {
  staticBox("Around", {0, 0, 0}, {2, 2, 2});
  staticBox("Ahead", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "Ahead");
  const auto all = physics().RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 1u);
}

TEST_F(QueryTest, DefaultMaskSkipsIgnoreRaycastAndTriggersFollowTheSetting) {
  GameObject& hidden = staticBox("Hidden", {0, 0, 2}, {1, 1, 1});
  hidden.setLayer(kIgnoreRaycastLayer);
  GameObject& zone = staticBox("Zone", {0, 0, 4}, {1, 1, 1});
  zone.GetComponent<Collider>()->setIsTrigger(true);
  staticBox("Back", {0, 0, 6}, {1, 1, 1});

  auto first = [&](LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, math::kInfinity, mask, triggers) ? hit.collider->name()
                                                                                         : std::string("none");
  };
  EXPECT_EQ(first(kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal), "Zone") << "triggers are hit by default";
  EXPECT_EQ(first(kAllLayers, QueryTriggerInteraction::UseGlobal), "Hidden");
  EXPECT_EQ(first(kDefaultRaycastLayers, QueryTriggerInteraction::Ignore), "Back");
  physics().settings().queriesHitTriggers = false;
  EXPECT_EQ(first(kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal), "Back");
  EXPECT_EQ(first(kDefaultRaycastLayers, QueryTriggerInteraction::Collide), "Zone");
  EXPECT_EQ(first(LayerMask{1} << 5, QueryTriggerInteraction::Collide), "none");
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
  staticBox("Far", {0, 0, 9}, {1, 1, 1});
  staticBox("Near", {0, 0, 3}, {1, 1, 1});
  staticBox("Middle", {0, 0, 6}, {1, 1, 1});
  const auto hits = physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->name(), "Near");
  EXPECT_EQ(hits[1].collider->name(), "Middle");
  EXPECT_EQ(hits[2].collider->name(), "Far");
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
  staticBox("Wall", {0, 0, 5}, {4, 4, 1});
  EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 4}));
  RaycastHit hit;
  ASSERT_TRUE(physics().Linecast({0, 0, 0}, {0, 0, 8}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// The grounding probe of the on-foot player: its own capsule surrounds the
// start sphere, the floor is below.
TEST_F(QueryTest, SphereCastSkipsCollidersOverlappingTheStartSphere) {
  floor();
  GameObject& player = world.CreateGameObject("Player");
  player.transform().setPosition({0, 1, 0});
  player.AddComponent<SphereCollider>().setRadius(0.5f);
  RaycastHit hit;
  ASSERT_TRUE(physics().SphereCast({0, 1.2f, 0}, 0.25f, {0, -1, 0}, hit, 2));
  EXPECT_EQ(hit.collider->name(), "Floor");
  EXPECT_NEAR(hit.distance, 0.95f, 1e-3f) << "the centre travels until the sphere touches y = 0";
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FALSE(physics().SphereCast({0, 1.2f, 0}, 0.25f, {0, -1, 0}, hit, 0.9f));
}

TEST_F(QueryTest, OverlapSphereFindsTouchingColliders) {
  staticBox("A", {0, 0, 0}, {1, 1, 1});
  staticBox("B", {3, 0, 0}, {1, 1, 1});
  GameObject& hidden = staticBox("C", {-1.2f, 0, 0}, {1, 1, 1});
  hidden.setLayer(4);
  auto names = [&](LayerMask mask) {
    std::vector<std::string> out;
    for (Collider* c : physics().OverlapSphere({0, 0, 0}, 1.0f, mask)) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(kAllLayers), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(names(~(LayerMask{1} << 4)), (std::vector<std::string>{"A"}));
}

TEST_F(QueryTest, QueriesSeeStaticCollidersWhereCodeMovedThemAfterAStep) {
  GameObject& wall = staticBox("Wall", {0, 0, 5}, {4, 4, 1});
  wall.transform().setPosition({0, 0, 10});
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  wall.GetComponent<Collider>()->setEnabled(false);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
}
