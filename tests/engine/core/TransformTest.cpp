/*
 * Checks Transform in two ways: against coordinates worked out by hand, and against a
 * recomputation from the local placements. The second way covers values a transform keeps between
 * reads, where the danger is a stale result after a write somewhere above it. Those tests
 * therefore read first, so that a value is kept, then write, then read again and compare. The
 * revision test covers the counter by which outside readers notice a write. Euler angles are in
 * degrees, and forward is the local +Z axis.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Compares each component with an absolute tolerance. A mismatch is reported but does not end the
// test, so later checks still run.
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
  // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the 90
  // degree yaw turns it to (2,0,0), and the parent's position brings it to (12,0,0).
  child.transform().setLocalPosition({0, 0, 1});
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

  // The reverse path: (10,4,0) less the parent's (10,0,0) is (0,4,0), the yaw about Y leaves that
  // alone, and dividing by the scale of 2 gives (0,2,0).
  child.transform().setPosition({10, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  World world;
  auto& a = world.CreateGameObject("A");
  a.transform().setPosition({5, 0, 0});
  auto& b = world.CreateGameObject("B");
  b.transform().setPosition({1, 1, 1});
  // With true the world position stays and the local one is rewritten: x becomes 1 - 5 = -4.
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 1, 1});
  ExpectNear(b.transform().localPosition(), {-4, 1, 1});

  auto& c = world.CreateGameObject("C");
  c.transform().setLocalPosition({1, 0, 0});
  // With false the local position stays and the world one shifts: x becomes 1 + 5 = 6.
  c.transform().SetParent(&a.transform(), false);
  ExpectNear(c.transform().position(), {6, 0, 0});
  // b is already a child of a, so this would close a loop; SetParent refuses it and returns false.
  EXPECT_FALSE(a.transform().SetParent(&b.transform())) << "no cycles";
}

TEST(TransformTest, FindByNameAndPathAndSiblingOrder) {
  World world;
  auto& root = world.CreateGameObject("Bike");
  auto& body = world.CreateGameObject("Body", &root.transform());
  auto& rim = world.CreateGameObject("Rim", &body.transform());
  world.CreateGameObject("Plate", &root.transform());
  // The path is relative to the transform it is called on, so it starts at "Body" and leaves out
  // "Bike". A missing step gives null.
  EXPECT_EQ(root.transform().Find("Body/Rim"), &rim.transform());
  EXPECT_EQ(root.transform().Find("Body/Missing"), nullptr);
  // Takes a bare name and finds it below the direct children, with no path needed.
  EXPECT_EQ(root.transform().FindDeep("Rim"), &rim.transform());
  // Children keep the order in which they were attached: Body has index 0 and Plate index 1.
  EXPECT_EQ(root.transform().GetChild(1)->name(), "Plate");
  EXPECT_EQ(&rim.transform().root(), &root.transform());
  std::vector<std::string> names;
  // Visits the starting transform first and then goes depth first, so Rim, under Body, comes
  // before Body's sibling Plate.
  root.transform().ForEachInHierarchy([&](Transform& t) { names.push_back(t.name()); });
  EXPECT_EQ(names, (std::vector<std::string>{"Bike", "Body", "Rim", "Plate"}));
}

TEST(TransformTest, RotateAroundAndLookAt) {
  World world;
  auto& go = world.CreateGameObject("A");
  go.transform().setPosition({1, 0, 0});
  // A positive turn about up takes +X to -Z, the same sense in which a yaw of 90 takes +Z to +X.
  go.transform().RotateAround({0, 0, 0}, math::kUp, 90);
  ExpectNear(go.transform().position(), {0, 0, -1});
  // The target is a world point, not a direction: from (0,0,-1) towards (0,0,5) is straight along
  // +Z.
  go.transform().LookAt({0, 0, 5});
  ExpectNear(go.transform().forward(), {0, 0, 1});
}

// Every way of writing a placement or the parent raises the revision, so a
// reader holding a copy can tell it must look again; reads never do.
TEST(TransformTest, EveryWriteRaisesTheRevisionAndReadsLeaveIt) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and reach both
    // transforms through the parameters.
    void (*write)(Transform& t, Transform& other);
  };
  // A row need not change the value. The object sits at (0,0,2) and already faces +Z, so LookAt
  // towards (0,0,10) gives the rotation it had, and the revision must rise all the same.
  const Case writes[] = {
      {"setLocalPosition", [](Transform& t, Transform&) { t.setLocalPosition({1, 2, 3}); }},
      {"setLocalRotation", [](Transform& t, Transform&) { t.setLocalRotation(math::Euler(0, 30, 0)); }},
      {"setLocalScale", [](Transform& t, Transform&) { t.setLocalScale({2, 2, 2}); }},
      {"setLocalEulerAngles", [](Transform& t, Transform&) { t.setLocalEulerAngles({10, 0, 0}); }},
      {"setPosition", [](Transform& t, Transform&) { t.setPosition({4, 0, 0}); }},
      {"setRotation", [](Transform& t, Transform&) { t.setRotation(math::Euler(0, 0, 45)); }},
      {"setEulerAngles", [](Transform& t, Transform&) { t.setEulerAngles({0, 90, 0}); }},
      {"SetPositionAndRotation", [](Transform& t, Transform&) { t.SetPositionAndRotation({1, 1, 1}, math::kIdentity); }},
      {"setForward", [](Transform& t, Transform&) { t.setForward({1, 0, 0}); }},
      {"Translate", [](Transform& t, Transform&) { t.Translate({0, 1, 0}); }},
      {"Rotate (self)", [](Transform& t, Transform&) { t.Rotate({0, 10, 0}); }},
      {"Rotate (world)", [](Transform& t, Transform&) { t.Rotate({0, 10, 0}, Space::World); }},
      {"Rotate axis", [](Transform& t, Transform&) { t.Rotate({0, 1, 0}, 10.0f); }},
      {"RotateAround", [](Transform& t, Transform&) { t.RotateAround({5, 0, 0}, {0, 1, 0}, 30); }},
      {"LookAt", [](Transform& t, Transform&) { t.LookAt({0, 0, 10}); }},
      {"SetParent keeping the world placement", [](Transform& t, Transform& o) { t.SetParent(&o, true); }},
      {"SetParent keeping the local placement", [](Transform& t, Transform& o) { t.SetParent(&o, false); }},
      {"SetParent to none", [](Transform& t, Transform&) { t.SetParent(nullptr); }},
  };
  for (const Case& c : writes) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so that no write starts from a placement left by an earlier one.
    World world;
    auto& holder = world.CreateGameObject("Holder");
    holder.transform().setPosition({0, 0, 2});
    auto& other = world.CreateGameObject("Other");
    other.transform().setPosition({3, 0, 0});
    // Starts under a holder, so that the row that sets no parent really detaches it.
    auto& object = world.CreateGameObject("Object", &holder.transform());
    Transform& t = object.transform();
    const uint32_t before = t.revision();
    c.write(t, other.transform());
    EXPECT_GT(t.revision(), before);
  }

  World world;
  auto& parent = world.CreateGameObject("Parent");
  auto& child = world.CreateGameObject("Child", &parent.transform());
  Transform& t = child.transform();
  t.setLocalPosition({1, 0, 0});
  // Taken after the setup write, so only the reads that follow could move the revision.
  const uint32_t before = t.revision();
  (void)t.position();
  (void)t.rotation();
  (void)t.lossyScale();
  (void)t.localToWorldMatrix();
  (void)t.TransformPoint({1, 1, 1});
  (void)t.InverseTransformPoint({1, 1, 1});
  (void)parent.transform().Find("Child");
  EXPECT_EQ(t.revision(), before);
}

// The world rotation is kept between reads: every change above a transform
// that was read must still reach it, exactly as working it out afresh would.
TEST(TransformTest, AKeptWorldRotationFollowsEveryChangeAboveIt) {
  World world;
  auto& top = world.CreateGameObject("Top");
  auto& middle = world.CreateGameObject("Middle", &top.transform());
  auto& leaf = world.CreateGameObject("Leaf", &middle.transform());
  auto& other = world.CreateGameObject("Other");
  // Turned, so that moving a transform under it without keeping the world placement really changes
  // the rotations below.
  other.transform().setRotation(math::Euler(0, 0, 90));
  middle.transform().setLocalRotation(math::Euler(0, 30, 0));
  leaf.transform().setLocalRotation(math::Euler(10, 0, 0));
  // Worked out afresh from the root down, as with nothing kept.
  std::function<Quat(const Transform&)> fresh = [&](const Transform& t) {
    // Multiplies and normalizes at each level from the root down, and returns a root's local
    // rotation as it is. The comparison below is exact, so a change to the order of operations or
    // the normalizing in Transform must be matched here.
    return t.parent() ? math::Normalize(fresh(*t.parent()) * t.localRotation()) : t.localRotation();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on each other and nothing is reset. For example, the turned parent affects the
  // leaf in its step only because the middle was moved under it in the step before.
  const std::vector<Step> steps{
      {"the top turns", [&] { top.transform().setRotation(math::Euler(0, 45, 0)); }},
      {"the middle turns in its parent", [&] { middle.transform().Rotate({0, 0, 20}); }},
      {"the top turns again after the leaf was read", [&] { top.transform().setLocalRotation(math::Euler(5, 0, 0)); }},
      {"the top, a root, goes under a turned parent", [&] { top.transform().SetParent(&other.transform(), false); }},
      {"the middle moves under the turned parent", [&] { middle.transform().SetParent(&other.transform(), false); }},
      {"the turned parent turns", [&] { other.transform().setLocalRotation(math::Euler(0, 0, -40)); }},
      {"the middle is detached", [&] { middle.transform().SetParent(nullptr, false); }},
  };
  for (const Step& step : steps) {
    (void)leaf.transform().rotation();  // read, so the rotations are kept
    step.change();
    const Quat kept = leaf.transform().rotation();
    const Quat expected = fresh(leaf.transform());
    // Exact equality, with no tolerance: a kept rotation must have the same bits of precision as a
    // fresh one. A flipped sign also fails, though q and -q describe the same rotation.
    EXPECT_EQ(kept.w, expected.w) << step.what;
    EXPECT_EQ(kept.x, expected.x) << step.what;
    EXPECT_EQ(kept.y, expected.y) << step.what;
    EXPECT_EQ(kept.z, expected.z) << step.what;
  }
}

// Positions, points and matrices read after each kind of write above a
// transform, or beside it, equal the ones worked out afresh from the local
// placements.
TEST(TransformTest, AKeptWorldPlacementFollowsEveryWriteAboveItAndNoneElsewhere) {
  World world;
  auto& left = world.CreateGameObject("Left");
  auto& right = world.CreateGameObject("Right");
  auto& middle = world.CreateGameObject("Middle", &left.transform());
  auto& leaf = world.CreateGameObject("Leaf", &middle.transform());
  auto& twin = world.CreateGameObject("Twin", &right.transform());
  left.transform().setPosition({1, 2, 3});
  right.transform().setPosition({-4, 0, 9});
  right.transform().setLocalRotation(math::Euler(0, 90, 0));
  // Uneven scale above a rotated leaf gives a sheared world matrix, which position, rotation and
  // scale alone cannot express. That is why whole matrices are compared below.
  middle.transform().setLocalScale({2, 1, 0.5f});
  middle.transform().setLocalRotation(math::Euler(0, 30, 0));
  leaf.transform().setLocalPosition({0.5f, 1, -2});
  leaf.transform().setLocalRotation(math::Euler(10, 0, 25));
  // Builds the world matrix from local values alone. The parent goes on the left, so a point
  // passes through the local placement first and then through each ancestor up to the root.
  std::function<Mat4(const Transform&)> fresh = [&](const Transform& t) {
    const Mat4 local = math::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? fresh(*t.parent()) * local : local;
  };
  struct Step {
    const char* what;
    std::function<void()> write;
  };
  // Applied in order to the same two trees. The first row writes nothing and so checks a plain
  // repeated read. The row that moves the other tree comes while the leaf is still outside it, and
  // the later rows then carry the leaf into that tree.
  const std::vector<Step> steps{
      {"nothing", [] {}},
      {"the root moves", [&] { left.transform().setPosition({7, -1, 2}); }},
      {"the root turns", [&] { left.transform().setLocalRotation(math::Euler(0, -60, 15)); }},
      {"the middle stretches", [&] { middle.transform().setLocalScale({0.5f, 3, 1}); }},
      {"the middle moves in its parent", [&] { middle.transform().setLocalPosition({0, 4, 0}); }},
      {"the leaf itself moves", [&] { leaf.transform().Translate({1, 0, 0}); }},
      {"another tree moves", [&] { right.transform().setPosition({0, 50, 0}); }},
      {"the middle goes under the other root", [&] { middle.transform().SetParent(&right.transform(), false); }},
      {"the leaf goes under a parent in the other tree", [&] { leaf.transform().SetParent(&twin.transform(), false); }},
      {"the leaf is detached keeping its placement", [&] { leaf.transform().SetParent(nullptr, true); }},
  };
  // All three coordinates are nonzero, so an error in any column of the matrix shows in the
  // transformed point.
  const Vec3 point{0.25f, -1, 3};
  for (const Step& step : steps) {
    (void)leaf.transform().position();  // read, so the placements are kept
    (void)twin.transform().position();
    // Both the leaf and the twin have just been read, so the row that puts the leaf under the twin
    // starts from a parent with a kept placement as well.
    step.write();
    const Mat4 expected = fresh(leaf.transform());
    // The fourth component of 1 makes the translation count; with 0 the point would be treated as
    // a direction.
    const Vec3 expectedPoint = Vec3(expected * Vec4(point, 1));
    const Vec3 position = leaf.transform().position();
    const Vec3 transformed = leaf.transform().TransformPoint(point);
    const Mat4 matrix = leaf.transform().localToWorldMatrix();
    for (int i = 0; i < 3; ++i) {
      // Matrices are indexed by column and then row, so column 3 holds the translation.
      EXPECT_NEAR(position[i], expected[3][i], 1e-4f) << step.what;
      EXPECT_NEAR(transformed[i], expectedPoint[i], 1e-4f) << step.what;
      // Four columns but three rows: the bottom row of such a matrix is always 0, 0, 0, 1.
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(matrix[j][i], expected[j][i], 1e-4f) << step.what;
    }
  }
}

// Each World keeps its own clock: writes in one never make the other's kept
// placements look current or stale.
TEST(TransformTest, TwoWorldsKeepTheirPlacementsApart) {
  World first;
  World second;
  auto& a = first.CreateGameObject("A");
  auto& aChild = first.CreateGameObject("AChild", &a.transform());
  auto& b = second.CreateGameObject("B");
  auto& bChild = second.CreateGameObject("BChild", &b.transform());
  aChild.transform().setLocalPosition({1, 0, 0});
  bChild.transform().setLocalPosition({1, 0, 0});
  // These reads make both children keep a placement before either parent is written.
  EXPECT_EQ(aChild.transform().position(), Vec3(1, 0, 0));
  EXPECT_EQ(bChild.transform().position(), Vec3(1, 0, 0));
  // Three writes here against one in the first world make the two clocks advance unevenly. The
  // last write leaves b at (0,0,2), so its child ends at (1,0,2), while the other child ends at
  // (1,5,0).
  for (int i = 0; i < 3; ++i) b.transform().setPosition({0, 0, static_cast<float>(i)});
  a.transform().setPosition({0, 5, 0});
  EXPECT_EQ(aChild.transform().position(), Vec3(1, 5, 0));
  EXPECT_EQ(bChild.transform().position(), Vec3(1, 0, 2));
}
