#include "engine/render/gl/DrawList.h"

#include <gtest/gtest.h>

#include "engine/render/gl/BillboardGeometry.h"

namespace engine {
namespace {

MeshDraw at(float depth, uint64_t key) {
  MeshDraw d;
  d.viewDepth = depth;
  d.mesh.key = key;
  return d;
}

TEST(DrawListTest, OpaqueNearToFarTransparentFarToNear) {
  CameraPass pass;
  // Keys number the draws as inserted, so 2 before 4 at depth 5 shows that the sort is stable.
  pass.opaque = {at(30, 1), at(5, 2), at(12, 3), at(5, 4)};
  pass.transparent = {at(3, 5), at(40, 6), at(10, 7)};
  sortForDrawing(pass);
  const uint64_t opaque[] = {2, 4, 3, 1};  // equal depths keep their order
  const uint64_t transparent[] = {6, 7, 5};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(pass.opaque[i].mesh.key, opaque[i]);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pass.transparent[i].mesh.key, transparent[i]);
}

TEST(BillboardGeometryTest, QuadsFaceTheCameraAndTurnWithTheParticle) {
  ParticleBatch batch;
  batch.particles = {{{1, 2, 3}, 2.0f, 0, {1, 0, 0, 1}}, {{0, 0, 0}, 2.0f, 90, {1, 1, 1, 0.5f}}};
  const Vec3 right = math::Normalized(Vec3(1, 0, -1));
  const Vec3 up{0, 1, 0};
  const Vec3 forward = math::Cross(right, up);
  std::vector<BillboardVertex> v;
  appendBillboardVertices(batch, right, up, v);
  // Two particles, each made of two triangles with three vertices.
  ASSERT_EQ(v.size(), 12u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(math::Dot(v[i].position - batch.particles[0].position, forward), 0.0f, 1e-5f);
    // Size is the full side: a quad of size 2 has its corners at (1, 1) from the centre, a
    // distance of sqrt(2).
    EXPECT_NEAR(glm::length(v[i].position - batch.particles[0].position), std::sqrt(2.0f), 1e-5f);
    EXPECT_EQ(v[i].color, batch.particles[0].color);
  }
  // Unturned, the first corner is down-left; a quarter turn brings it down-right.
  EXPECT_LT(math::Dot(v[0].position - batch.particles[0].position, right), 0.0f);
  // Vertex 6 opens the second particle, which sits at the origin, so no centre has to be
  // subtracted.
  EXPECT_GT(math::Dot(v[6].position, right), 0.0f);
  EXPECT_LT(math::Dot(v[6].position, up), 0.0f);
}

TEST(BillboardGeometryTest, StreaksRunFromTheHeadAlongTheStreakFacingTheCamera) {
  ParticleBatch batch;
  Billboard streak{{1, 0, 0}, 0.1f, 0, {1, 0.6f, 0.1f, 1}, {0, -0.5f, -1}};
  Billboard endOn{{0, 0, 0}, 0.2f, 0, {1, 1, 1, 1}, {0, 0, 2}};
  batch.particles = {streak, endOn};
  const Vec3 right{1, 0, 0}, up{0, 1, 0};
  const Vec3 toViewer = math::Cross(right, up);
  std::vector<BillboardVertex> v;
  appendBillboardVertices(batch, right, up, v);
  ASSERT_EQ(v.size(), 12u);
  // Across the streak by the particle's width, in the plane facing the camera.
  EXPECT_NEAR(glm::length(v[0].position - v[5].position), 0.1f, 1e-5f);
  EXPECT_NEAR(math::Dot(v[0].position - v[5].position, toViewer), 0.0f, 1e-5f);
  EXPECT_NEAR(math::Dot(v[0].position - v[5].position, streak.streak), 0.0f, 1e-5f);
  // Its two ends: the head at the particle, the tail a streak away.
  const Vec3 head = (v[0].position + v[5].position) * 0.5f;
  const Vec3 tail = (v[1].position + v[2].position) * 0.5f;
  EXPECT_NEAR(glm::length(head - streak.position), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(tail - (streak.position + streak.streak)), 0.0f, 1e-5f);
  // Seen end on, a streak draws as the plain square of its size.
  for (size_t i = 6; i < 12; ++i) EXPECT_NEAR(glm::length(v[i].position), std::sqrt(2.0f) * 0.1f, 1e-5f);
}

}  // namespace
}  // namespace engine
