/*
 * Runs ComputeMassProperties on small sets of parts and checks the mass shares, centre of mass and
 * inertia against values worked out by hand. Cases() supplies the table, with its expected tensors
 * written through Symmetric. The first test turns each result back into a full tensor with Tensor
 * and compares it entry by entry; the second checks that the moments keep a positive floor.
 */
#include "engine/physics/MassProperties.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A unit cube's moments for 1 kg: (1 + 1) / 12 about every axis.
constexpr float kCubePerKg = 1.0f / 6.0f;

MassPart Cube(const Vec3& center, float volume = 1) {
  MassPart part;
  part.center = center;
  part.volume = volume;
  part.inertiaPerKg = Vec3(kCubePerKg);
  return part;
}

// The tensor the principal moments and axes stand for.
glm::mat3 Tensor(const MassProperties& m) {
  // Principal axes may come in another order or with flipped signs. R D R^T is the same for those
  // choices, so the tests compare this and not the axes.
  const glm::mat3 r = glm::mat3_cast(m.inertiaRotation);
  glm::mat3 d(0.0f);
  for (int i = 0; i < 3; ++i) d[i][i] = m.inertia[i];
  return r * d * glm::transpose(r);
}

// The last three arguments are tensor entries, so they include the minus sign of -sum(m x y): 1 kg
// at (1, 1) and 1 kg at (-1, -1) give xy = -2.
glm::mat3 Symmetric(float xx, float yy, float zz, float xy, float xz = 0, float yz = 0) {
  glm::mat3 t(0.0f);
  t[0][0] = xx;
  t[1][1] = yy;
  t[2][2] = zz;
  t[0][1] = t[1][0] = xy;
  t[0][2] = t[2][0] = xz;
  t[1][2] = t[2][1] = yz;
  return t;
}

struct MassCase {
  std::string name;
  float mass;
  std::vector<MassPart> parts;
  std::optional<Vec3> givenCenter;
  std::vector<float> partMasses;
  Vec3 centerOfMass;
  glm::mat3 tensor;  // about the centre of mass, body axes
};

// A part off the centre adds m d^2 about the axes across its offset. For 4 kg over volumes 1 and
// 3, the shares are 1 and 3 kg, the centre is 4 * 3 / 4 = 3, and distances 3 and 1 add 9 + 3 = 12
// to yy and zz, nothing to xx.
std::vector<MassCase> Cases() {
  const float c = kCubePerKg;
  return {
      {"one cube", 2, {Cube({0, 0, 0})}, std::nullopt, {2}, {0, 0, 0}, Symmetric(2 * c, 2 * c, 2 * c, 0)},
      {"two cubes share the centre between them",
       2,
       {Cube({0, 0, 0}), Cube({2, 0, 0})},
       std::nullopt,
       {1, 1},
       {1, 0, 0},
       Symmetric(2 * c, 2 * c + 2, 2 * c + 2, 0)},
      {"shares follow the volume",
       4,
       {Cube({0, 0, 0}, 1), Cube({4, 0, 0}, 3)},
       std::nullopt,
       {1, 3},
       {3, 0, 0},
       Symmetric(4 * c, 4 * c + 1 * 9 + 3 * 1, 4 * c + 1 * 9 + 3 * 1, 0)},
      {"parts without volume share equally",
       3,
       {Cube({0, 0, 0}, 0), Cube({0, 3, 0}, 0), Cube({0, -3, 0}, 0)},
       std::nullopt,
       {1, 1, 1},
       {0, 0, 0},
       Symmetric(3 * c + 18, 3 * c, 3 * c + 18, 0)},
      {"a given centre is used and the moments are about it",
       1,
       {Cube({0, 0, 0})},
       Vec3(0, -1, 0),
       {1},
       {0, -1, 0},
       Symmetric(c + 1, c, c + 1, 0)},
      {"diagonal parts give turned principal axes",
       2,
       {Cube({1, 1, 0}), Cube({-1, -1, 0})},
       std::nullopt,
       {1, 1},
       {0, 0, 0},
       // Each part 1 kg at distance sqrt(2): |d|^2 I - d d^T, twice.
       Symmetric(2 * c + 2, 2 * c + 2, 2 * c + 4, -2)},
      {"no parts: a unit cube at the origin", 6, {}, std::nullopt, {}, {0, 0, 0}, Symmetric(1, 1, 1, 0)},
      {"no parts with a given centre", 6, {}, Vec3(0, 2, 0), {}, {0, 2, 0}, Symmetric(1, 1, 1, 0)},
  };
}

}  // namespace

TEST(MassPropertiesTest, SharesCentreAndInertiaOfSolidParts) {
  for (const MassCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const MassProperties m = ComputeMassProperties(c.mass, c.parts, c.givenCenter);
    ASSERT_EQ(m.partMasses.size(), c.partMasses.size());
    for (size_t i = 0; i < c.partMasses.size(); ++i) EXPECT_NEAR(m.partMasses[i], c.partMasses[i], 1e-5f) << i;
    EXPECT_NEAR(glm::distance(m.centerOfMass, c.centerOfMass), 0, 1e-5f);
    EXPECT_NEAR(glm::length(m.inertiaRotation), 1, 1e-5f) << "axes are a rotation";
    const glm::mat3 t = Tensor(m);
    for (int row = 0; row < 3; ++row) {
      // glm matrices are indexed column first.
      for (int col = 0; col < 3; ++col) EXPECT_NEAR(t[col][row], c.tensor[col][row], 1e-4f) << row << "," << col;
    }
  }
}

TEST(MassPropertiesTest, MomentsNeverReachZero) {
  // A point-like part on its own centre: no moment from any axis.
  MassPart point;
  point.volume = 1;
  const MassProperties m = ComputeMassProperties(1, {point});
  for (int i = 0; i < 3; ++i) EXPECT_GE(m.inertia[i], 1e-7f);
}
