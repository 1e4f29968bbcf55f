/*
 * Places boxes and spheres at known positions and checks what rays, lines, sphere casts and sphere
 * overlaps report about them: the collider, the distance, the point and the normal. Most tests
 * share the gravity-free QueryTest fixture, and the wide-ground tests run once per box width on
 * top of it. Transforms changed after their collider was added are followed by a step before the
 * query. Expected distances come from plain geometry, usually a centre position minus half a size.
 * The last test builds a fresh World per case to check that writes to parent transforms reach the
 * simulation.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsScene.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

// Without gravity, dynamic boxes stay where a test puts them, even over many steps.
struct QueryTest : PhysicsScene {
  void SetUp() override {
    // This override replaces the base SetUp, which attaches the log sink, so it has to be called
    // explicitly.
    PhysicsScene::SetUp();
    physics().setGravity({0, 0, 0});
  }
};

}  // namespace

// Tolerance 1e-3 m on hit points and distances (Bullet's convex ray cast).
TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndOwners) {
  // The wall is 1 m thick around z = 5, so its near face is at 4.5. No step runs before the ray:
  // new colliders can be queried at once.
  staticBox("Wall", {0, 0, 5}, {4, 4, 1});
  Rigidbody& body = dynamicBox("Crate", {0, 0, -5});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_EQ(hit.rigidbody, nullptr);

  // The direction need not have unit length. The crate's near face is at z = -4.5, well within the
  // 10 m limit.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, -2}, hit, 10));
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_EQ(hit.transform, &body.transform());
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, -1}, 4.4f)) << "beyond the maximum distance";
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0})) << "nothing that way, however far";
}

// The first box spans -1 to 1 on each axis, so the ray starts inside it. Both the single and the
// listing query must pass over it and go on to the box ahead.
TEST_F(QueryTest, ColliderAroundTheOriginIsNotReported) {
  staticBox("Around", {0, 0, 0}, {2, 2, 2});
  staticBox("Ahead", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "Ahead");
  const auto all = physics().RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 1u);
}

// Three boxes stand in a row, each blocked by a different filter or by none. The name of the first
// one hit therefore tells which filters applied.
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
  // Only UseGlobal follows this setting. An explicit Collide still hits the trigger after it is
  // turned off.
  physics().settings().queriesHitTriggers = false;
  EXPECT_EQ(first(kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal), "Back");
  EXPECT_EQ(first(kDefaultRaycastLayers, QueryTriggerInteraction::Collide), "Zone");
  // None of the boxes was put on layer 5, so even with triggers allowed the ray finds nothing.
  EXPECT_EQ(first(LayerMask{1} << 5, QueryTriggerInteraction::Collide), "none");
}

// The boxes are created out of order, so a list in creation order would fail.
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
  // The line ends at z = 4, half a metre short of the near face at 4.5.
  EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 4}));
  RaycastHit hit;
  ASSERT_TRUE(physics().Linecast({0, 0, 0}, {0, 0, 8}, hit));
  // The distance is in metres from the start, not a fraction of the 8 m line, which would be about
  // 0.56.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// The grounding probe of the on-foot player: its own capsule surrounds the
// start sphere, the floor is below.
TEST_F(QueryTest, SphereCastSkipsCollidersOverlappingTheStartSphere) {
  floor();
  GameObject& player = world.CreateGameObject("Player");
  player.transform().setPosition({0, 1, 0});
  // This sphere spans y = 0.5 to 1.5. The cast sphere, radius 0.25 at y = 1.2, starts wholly
  // inside it, so reporting the player would hide the floor.
  player.AddComponent<SphereCollider>().setRadius(0.5f);
  RaycastHit hit;
  ASSERT_TRUE(physics().SphereCast({0, 1.2f, 0}, 0.25f, {0, -1, 0}, hit, 2));
  EXPECT_EQ(hit.collider->name(), "Floor");
  EXPECT_NEAR(hit.distance, 0.95f, 1e-3f) << "the centre travels until the sphere touches y = 0";
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  // The sphere has to travel 1.2 - 0.25 = 0.95 m to touch the floor, so a limit of 0.9 ends just
  // above it.
  EXPECT_FALSE(physics().SphereCast({0, 1.2f, 0}, 0.25f, {0, -1, 0}, hit, 0.9f));
}

// With a 1 m sphere at the origin, A surrounds the centre, B starts at x = 2.5 and is out of
// reach, and C ends at x = -0.7, so it is only partly inside.
TEST_F(QueryTest, OverlapSphereFindsTouchingColliders) {
  staticBox("A", {0, 0, 0}, {1, 1, 1});
  staticBox("B", {3, 0, 0}, {1, 1, 1});
  GameObject& hidden = staticBox("C", {-1.2f, 0, 0}, {1, 1, 1});
  hidden.setLayer(4);
  auto names = [&](LayerMask mask) {
    std::vector<std::string> out;
    for (Collider* c : physics().OverlapSphere({0, 0, 0}, 1.0f, mask)) out.push_back(c->name());
    // Sorted so that the test does not depend on the order in which the overlap lists colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(kAllLayers), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(names(~(LayerMask{1} << 4)), (std::vector<std::string>{"A"}));
}

TEST_F(QueryTest, QueriesSeeStaticCollidersWhereCodeMovedThemAfterAStep) {
  GameObject& wall = staticBox("Wall", {0, 0, 5}, {4, 4, 1});
  wall.transform().setPosition({0, 0, 10});
  // The wall was moved after its collider was added; this step carries the new position into the
  // simulation, giving 10 - 0.5 = 9.5.
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // Disabling the collider, unlike moving it, is expected to show in the very next query, with no
  // step between.
  wall.GetComponent<Collider>()->setEnabled(false);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
}

namespace {

// Point `k` of a low-discrepancy spread over the 100 x 100 area around the
// origin, at a height in [0.1, 1.0].
Vec3 Spread(int k) {
  // The points depend on k alone, so a failure repeats on the next run. For k = 0 each fraction is
  // 0.5, giving (0, 0.55, 0); for k = 1 the fractions are about 0.255, 0.118 and 0.070, giving
  // about (-24.5, 0.21, -43.0).
  auto frac = [](double v) { return static_cast<float>(v - std::floor(v)); };
  return {-50 + 100 * frac(0.5 + k * 0.7548776662), 0.1f + 0.9f * frac(0.5 + k * 0.6180339887),
          -50 + 100 * frac(0.5 + k * 0.5698402910)};
}

std::string Where(const Vec3& p) {
  return "from (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// A ground box this wide, one metre thick, its top face at y = 0.
struct LargeGroundQueryTest : QueryTest, ::testing::WithParamInterface<float> {
  void SetUp() override {
    QueryTest::SetUp();
    // Spread stays within 50 m of the origin on x and z, so even the narrowest ground, 100 m, lies
    // under its points.
    staticBox("Ground", {0, -0.5f, 0}, {GetParam(), 1, GetParam()});
  }
};

}  // namespace

// A level's ground may be one box thousands of metres wide; the bike's short
// downward probes must land on its top face everywhere.
TEST_P(LargeGroundQueryTest, ShortDownwardRaysAllHitTheTopFace) {
  int bad = 0;
  for (int k = 0; k < 400; ++k) {
    const Vec3 origin = Spread(k);
    RaycastHit hit;
    const bool found = physics().Raycast(origin, {0, -1, 0}, hit, 2);
    const auto all = physics().RaycastAll(origin, {0, -1, 0}, 2);
    // The order matters: hit is read only if the ray found something, and all[0] only if the list
    // has one entry. Starting at most 1 m up, a 2 m ray also reaches the bottom face at y = -1,
    // yet the box must be listed once, by its top face.
    if (found && std::abs(hit.point.y) <= 1e-3f && std::abs(hit.distance - origin.y) <= 1e-3f &&
        hit.normal.y > 0.9999f && all.size() == 1 && std::abs(all[0].point.y) <= 1e-3f) {
      continue;
    }
    // Failures are all counted, but only the first three are described, to keep the log readable
    // when many rays fail.
    if (++bad <= 3) {
      ADD_FAILURE() << "ray " << Where(origin) << ": "
                    << (found
                            ? "hit y = " + std::to_string(hit.point.y) + ", normal y = " + std::to_string(hit.normal.y)
                            : std::string("missed"));
    }
  }
  EXPECT_EQ(bad, 0) << "of 400 rays";
}

TEST_P(LargeGroundQueryTest, SphereCastsDownLandOnTheTopFace) {
  struct Case {
    float radius, gap;  // the sphere starts `gap` above the face
  };
  // The gaps stay above zero because a collider overlapping the start sphere is skipped, and below
  // the 2 m cast length so that each sphere can land.
  const Case cases[] = {{0.1f, 0.05f}, {0.25f, 0.3f}, {0.25f, 1.0f}, {0.5f, 0.02f}, {0.5f, 1.5f}};
  for (const Case& c : cases) {
    for (int k = 0; k < 40; ++k) {
      Vec3 origin = Spread(k);
      // Replaces the height from Spread, so the distance travelled equals the gap: radius 0.25 and
      // gap 1.0 start at y = 1.25 and touch after 1 m.
      origin.y = c.radius + c.gap;
      SCOPED_TRACE("radius " + std::to_string(c.radius) + " " + Where(origin));
      RaycastHit hit;
      ASSERT_TRUE(physics().SphereCast(origin, c.radius, {0, -1, 0}, hit, 2));
      EXPECT_NEAR(hit.distance, c.gap, 1e-3f);
      EXPECT_NEAR(hit.point.y, 0, 1e-3f);
      EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, LargeGroundQueryTest, ::testing::Values(100.0f, 2000.0f, 10000.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // Test names may hold only letters, digits and underscores. The cast to
                           // int drops the decimal point that to_string would write for a float,
                           // giving names such as "2000m".
                           return std::to_string(static_cast<int>(info.param)) + "m";
                         });

// A ramp: a box turned 30 degrees about z. Rays meet its sloped top face, a
// grazing ray along the face misses, and one from under the ramp hits its
// bottom face.
TEST_F(QueryTest, RaysOnATurnedBoxMeetItsFaces) {
  GameObject& ramp = staticBox("Ramp", {0, 0, 0}, {20, 1, 20});
  ramp.transform().setEulerAngles({0, 0, 30});
  // The turn was written after the collider was added, so a step must pass it on before the rays
  // are cast.
  steps(1);
  const float s = 0.5f, c = std::sqrt(3.0f) / 2;  // sin and cos of 30 degrees
  RaycastHit hit;
  for (float x : {-6.0f, 0.0f, 2.0f, 7.5f}) {
    ASSERT_TRUE(physics().Raycast({x, 10, 3}, {0, -1, 0}, hit, 20)) << x;
    // Points on the top face satisfy -s x + c y = 0.5, half the thickness along the normal (-s,
    // c). At x = 2 that gives y = 1.5 / 0.866 = 1.732.
    EXPECT_NEAR(hit.point.y, (0.5f + s * x) / c, 1e-3f) << x;
    EXPECT_NEAR(hit.normal.x, -s, 1e-4f) << x;
    EXPECT_NEAR(hit.normal.y, c, 1e-4f) << x;
  }
  // The face centre is at 0.5 along the normal, (-0.25, 0.433). Raising it 0.01 in y leaves about
  // 0.0087 m of clearance across the face, which a ray parallel to it must keep.
  const Vec3 onTop(-0.5f * s, 0.5f * c + 0.01f, 0);  // just above the top face's centre line
  EXPECT_FALSE(physics().Raycast(onTop, {c, s, 0}, 20)) << "parallel to the face, just above it";
  ASSERT_TRUE(physics().Raycast({0, -10, 0}, {0, 1, 0}, hit, 20));
  // The bottom face satisfies -s x + c y = -0.5, so at x = 0 it is met at y = -0.577.
  EXPECT_NEAR(hit.point.y, -0.5f / c, 1e-3f);
  EXPECT_NEAR(hit.normal.y, -c, 1e-4f);
}

// A body's colliders share one compound shape; a ray reports the child it
// hit, a wide box child as exactly as a standalone box.
TEST_F(QueryTest, RaysOnABodyReportTheChildColliderHit) {
  GameObject& platform = world.CreateGameObject("Platform");
  platform.AddComponent<Rigidbody>().setIsKinematic(true);
  GameObject& deck = world.CreateGameObject("Deck", &platform.transform());
  // Lowering the 1 m thick deck by half its thickness puts its top face at y = 0.
  deck.transform().setLocalPosition({0, -0.5f, 0});
  deck.AddComponent<BoxCollider>().setSize({2000, 1, 2000});
  GameObject& dome = world.CreateGameObject("Dome", &platform.transform());
  dome.transform().setLocalPosition({30, 0, -20});
  dome.AddComponent<SphereCollider>().setRadius(1);
  steps(1);

  RaycastHit hit;
  // These origins are well away from the dome at (30, -20), so only the deck lies below them.
  for (const Vec3& origin : {Vec3(25.4f, 0.3f, 6.9f), Vec3(-41.2f, 0.8f, 33.1f), Vec3(3.9f, 0.5f, -44.1f)}) {
    ASSERT_TRUE(physics().Raycast(origin, {0, -1, 0}, hit, 2));
    EXPECT_EQ(hit.collider->name(), "Deck");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  }
  // The dome's top is at y = 1, so a ray from y = 5 meets it after 4 m and the deck's top face
  // after 5 m.
  ASSERT_TRUE(physics().Raycast({30, 5, -20}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider->name(), "Dome");
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  const auto all = physics().RaycastAll({30, 5, -20}, {0, -1, 0}, 10);
  // Both colliders belong to one body, yet each gets its own hit.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider->name(), "Deck");
  EXPECT_NEAR(all[1].distance, 5, 1e-3f);
}

// Round colliders go through Bullet's convex ray test; its default
// algorithm is millimetres off on a sphere this large.
TEST_F(QueryTest, RaysOnALargeSphereLandOnItsSurface) {
  constexpr float kRadius = 1000;
  GameObject& hill = world.CreateGameObject("Hill");
  // The sphere's top touches y = 0, so the origins from Spread, at least 0.1 m up, all start
  // outside it.
  hill.transform().setPosition({0, -kRadius, 0});
  hill.AddComponent<SphereCollider>().setRadius(kRadius);
  for (int k = 0; k < 100; ++k) {
    const Vec3 origin = Spread(k);
    SCOPED_TRACE(Where(origin));
    // Height of the sphere under the origin. At the far corner, x = z = 50, it is sqrt(995000) -
    // 1000 = -2.503, which the 5 m ray still reaches from a height of 1 m.
    const float surface = std::sqrt(kRadius * kRadius - origin.x * origin.x - origin.z * origin.z) - kRadius;
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(origin, {0, -1, 0}, hit, 5));
    EXPECT_NEAR(hit.point.y, surface, 1e-3f);
  }
}

TEST_F(QueryTest, RayMasksPickABodysChildCollidersByTheirOwnLayers) {
  // The body's object is on Ignore Raycast; its dome (layer 6) sits on its
  // deck (layer 7). A ray down through both finds what its mask names.
  GameObject& platform = world.CreateGameObject("Platform");
  platform.setLayer(kIgnoreRaycastLayer);
  platform.AddComponent<Rigidbody>().setIsKinematic(true);
  GameObject& deck = world.CreateGameObject("Deck", &platform.transform());
  deck.setLayer(7);
  deck.transform().setLocalPosition({0, -0.5f, 0});
  deck.AddComponent<BoxCollider>().setSize({10, 1, 10});
  GameObject& dome = world.CreateGameObject("Dome", &platform.transform());
  dome.setLayer(6);
  dome.AddComponent<SphereCollider>().setRadius(1);
  steps(1);
  struct Case {
    LayerMask mask;
    const char* first;  // or "none"
  };
  // The default mask leaves out the body's own layer but still finds the dome, and a mask with
  // only the body's layer finds nothing: the child's layer decides, not the body's.
  const Case cases[] = {{kAllLayers, "Dome"},
                        {kDefaultRaycastLayers, "Dome"},
                        {LayerMask{1} << 6, "Dome"},
                        {LayerMask{1} << 7, "Deck"},
                        {LayerMask{1} << kIgnoreRaycastLayer, "none"},
                        {LayerMask{1} << 3, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    const bool found = physics().Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, c.mask);
    EXPECT_EQ(found ? hit.collider->name() : std::string("none"), c.first);
    // Two hits where the mask covers both children, otherwise one or none. Wrapping first in
    // std::string compares the text; two char pointers would compare addresses.
    EXPECT_EQ(
        physics().RaycastAll({0, 5, 0}, {0, -1, 0}, 10, c.mask).size(),
        c.mask == kAllLayers || c.mask == kDefaultRaycastLayers ? 2u : (std::string(c.first) == "none" ? 0u : 1u));
  }
}

// The step passes over what nothing wrote to; whatever was written, on the
// collider's own transform or anywhere above it, reaches the simulation by
// the next step. A box of 1 m sits 5 m ahead of the origin on Thing, under
// Holder under Grand; a ray along +z finds its near face.
TEST(ChainWriteTest, WritesAnywhereInAChainReachTheSimulationAtTheNextStep) {
  enum class Kind { Static, Body, SleepingBody, BodyChildCollider };
  struct Case {
    const char* name;
    Kind kind;
    // A plain function pointer is enough because the lambdas capture nothing; each receives the
    // whole chain and writes to one link.
    void (*write)(Transform& grand, Transform& holder, Transform& thing, Transform& part);
    float distance;  // to the near face after the write; < 0: no hit
  };
  // Holder at z = 3 plus Thing at 5 puts the box centre at 8 and its near face at 7.5.
  const auto moveHolder = [](Transform&, Transform& h, Transform&, Transform&) { h.setLocalPosition({0, 0, 3}); };
  // Half a turn about y takes the box from z = 5 to z = -5, behind the ray.
  const auto turnGrand = [](Transform& g, Transform&, Transform&, Transform&) {
    g.setLocalRotation(math::Euler(0, 180, 0));
  };
  // Doubling the scale makes the box 2 m wide, so its near face moves from 4.5 to 5 - 1 = 4.
  const auto scaleThing = [](Transform&, Transform&, Transform& t, Transform&) { t.setLocalScale({2, 2, 2}); };
  const auto nothing = [](Transform&, Transform&, Transform&, Transform&) {};
  const Case cases[] = {
      {"static, nothing written", Kind::Static, nothing, 4.5f},
      {"static, its holder moved", Kind::Static, moveHolder, 7.5f},
      {"static, its grandparent turned away", Kind::Static, turnGrand, -1},
      {"static, itself scaled", Kind::Static, scaleThing, 4.0f},
      {"body, nothing written", Kind::Body, nothing, 4.5f},
      {"body, its holder moved", Kind::Body, moveHolder, 7.5f},
      {"sleeping body, its holder moved", Kind::SleepingBody, moveHolder, 7.5f},
      {"sleeping body, its grandparent turned away", Kind::SleepingBody, turnGrand, -1},
      {"body, itself scaled", Kind::Body, scaleThing, 4.0f},
      {"body's child collider moved in it", Kind::BodyChildCollider,
       [](Transform&, Transform&, Transform&, Transform& p) { p.setLocalPosition({0, 0, 1}); }, 5.5f},
      {"body's child collider, the body moved", Kind::BodyChildCollider, moveHolder, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new World per case keeps boxes from earlier cases out of the ray's path.
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    physics.setGravity({0, 0, 0});
    Transform& grand = world.CreateGameObject("Grand").transform();
    Transform& holder = world.CreateGameObject("Holder", &grand).transform();
    GameObject& thing = world.CreateGameObject("Thing", &holder);
    thing.transform().setLocalPosition({0, 0, 5});
    GameObject& part = world.CreateGameObject("Part", &thing.transform());
    if (c.kind == Kind::BodyChildCollider) {
      // Here the collider sits on Part while the body goes on Thing, so the shape's place depends
      // on both transforms.
      part.AddComponent<BoxCollider>();
    } else {
      thing.AddComponent<BoxCollider>();
    }
    Rigidbody* body = c.kind == Kind::Static ? nullptr : &thing.AddComponent<Rigidbody>();
    // Long enough to fall asleep (2 s at rest) where asked.
    const int settle = c.kind == Kind::SleepingBody ? 150 : 2;
    // 150 steps of 0.02 s make 3 s, past the 2 s needed to sleep; two steps let the simulation
    // take in the starting pose and leave a body awake.
    for (int i = 0; i < settle; ++i) world.step(0.02f);
    if (c.kind == Kind::SleepingBody) {
      // If the body were still awake, the case would repeat the plain body one and prove nothing
      // about sleeping.
      ASSERT_TRUE(body->IsSleeping());
    }
    // Written only after settling, so the simulation already holds the old pose. A write that the
    // single step below missed would still give 4.5.
    c.write(grand, holder, thing.transform(), part.transform());
    world.step(0.02f);
    RaycastHit hit;
    const bool found = physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f);
    if (c.distance < 0) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
  }
}
