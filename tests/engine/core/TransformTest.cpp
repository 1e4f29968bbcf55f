/*
 * Checks the arithmetic between local and world placement, reparenting, lookups in the hierarchy,
 * and turning about a point or toward a target. Every test places objects in a new world and
 * compares positions or directions with values worked out by hand. No step is needed, because
 * transforms answer with the new placement at once.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(TransformTest, ChildPlacementFollowsParentRotationScaleAndTranslation) {
  World world;
  auto& parent = world.CreateGameObject("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(math::Euler(0, 90, 0));
  parent.transform().setLocalScale({2, 2, 2});
  auto& child = world.CreateGameObject("Child", &parent.transform());
  child.transform().setLocalPosition({0, 0, 1});
  // Local (0, 0, 1) is scaled to length 2, turned by the 90 degree yaw from +z to +x, then moved
  // by 10, giving (12, 0, 0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

  child.transform().setPosition({10, 4, 0});
  // A world height of 4 divided by the parent's scale of 2 gives the local 2.
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  World world;
  auto& a = world.CreateGameObject("A");
  a.transform().setPosition({5, 0, 0});
  auto& b = world.CreateGameObject("B");
  b.transform().setPosition({1, 1, 1});
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 1, 1});
  // Keeping the world position means the local one absorbs the parent's offset: 1 - 5 = -4.
  ExpectNear(b.transform().localPosition(), {-4, 1, 1});

  auto& c = world.CreateGameObject("C");
  c.transform().setLocalPosition({1, 0, 0});
  c.transform().SetParent(&a.transform(), false);
  // Here the local position is kept instead, so the object moves in the world: 5 + 1 = 6.
  ExpectNear(c.transform().position(), {6, 0, 0});
  // `b` is already a child of `a`, so this would close a loop and is refused with false.
  EXPECT_FALSE(a.transform().SetParent(&b.transform())) << "no cycles";
}

TEST(TransformTest, FindByNameAndPathAndSiblingOrder) {
  World world;
  auto& root = world.CreateGameObject("Bike");
  auto& body = world.CreateGameObject("Body", &root.transform());
  auto& rim = world.CreateGameObject("Rim", &body.transform());
  world.CreateGameObject("Plate", &root.transform());
  EXPECT_EQ(root.transform().Find("Body/Rim"), &rim.transform());
  EXPECT_EQ(root.transform().Find("Body/Missing"), nullptr);
  // Rim is a grandchild: Find reached it by its path, while FindDeep needs just its name.
  EXPECT_EQ(root.transform().FindDeep("Rim"), &rim.transform());
  EXPECT_EQ(root.transform().GetChild(1)->name(), "Plate");
  EXPECT_EQ(&rim.transform().root(), &root.transform());
  std::vector<std::string> names;
  root.transform().ForEachInHierarchy([&](Transform& t) { names.push_back(t.name()); });
  // Parents come before their children, and Body's whole branch before its sibling Plate.
  EXPECT_EQ(names, (std::vector<std::string>{"Bike", "Body", "Rim", "Plate"}));
}

TEST(TransformTest, RotateAroundAndLookAt) {
  World world;
  auto& go = world.CreateGameObject("A");
  go.transform().setPosition({1, 0, 0});
  go.transform().RotateAround({0, 0, 0}, math::kUp, 90);
  ExpectNear(go.transform().position(), {0, 0, -1});
  go.transform().LookAt({0, 0, 5});
  ExpectNear(go.transform().forward(), {0, 0, 1});
}
