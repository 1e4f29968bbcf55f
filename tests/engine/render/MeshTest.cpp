/*
 * Checks the geometry of generated, merged and hand-built meshes through their vertices, indices,
 * normals and bounds. Closed shapes go through a signed volume sum, which exposes holes and inward
 * faces in a single number; the primitives and the merged mesh both use it. The plane and the
 * single triangle are open surfaces, so they are judged by the direction of their face normals
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Signed volume enclosed by the triangles: positive when every face winds
// outward, and equal to the solid's volume only when the surface is closed.
float EnclosedVolume(const Mesh& mesh) {
  // Summed in double so that rounding does not build up over many small terms.
  double volume = 0;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6. Faces
  // turned toward the origin subtract what the far ones add in excess, so a closed mesh gives the
  // same sum wherever it stands.
  for (size_t i = 0; i < t.size(); i += 3) volume += math::Dot(v[t[i]], math::Cross(v[t[i + 1]], v[t[i + 2]])) / 6.0;
  return static_cast<float>(volume);
}

struct Shape {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> make;
  float volume;  // of the ideal solid
  Vec3 extent;   // half size of the bounds
  // A fraction of volume, not an absolute amount; flat facets miss the volume of a curved solid
  // slightly.
  float volumeTolerance;
};

}  // namespace

TEST(MeshTest, PrimitivesAreClosedOutwardAndSized) {
  const float pi = math::kPi;
  // The capsule's height of 3 includes its caps: a cylinder of height 2 plus one whole sphere,
  // 1.571 + 0.524 = 2.094.
  const std::vector<Shape> shapes = {
      {"box", [] { return primitives::Box(Vec3(2, 1, 4)); }, 8, Vec3(1, 0.5f, 2), 1e-4f},
      {"sphere", [] { return primitives::Sphere(0.5f, 48, 32); }, 4.0f / 3 * pi * 0.125f, Vec3(0.5f), 0.01f},
      {"cylinder", [] { return primitives::Cylinder(0.5f, 2, 48); }, pi * 0.25f * 2, Vec3(0.5f, 1, 0.5f), 0.01f},
      {"capsule", [] { return primitives::Capsule(0.5f, 3, 48, 16); }, pi * 0.25f * 2 + 4.0f / 3 * pi * 0.125f,
       Vec3(0.5f, 1.5f, 0.5f), 0.01f},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const auto mesh = s.make();
    // Must hold before the loops below, which index vertices and normals with the raw triangle
    // values.
    ASSERT_TRUE(mesh->isValid());
    ASSERT_EQ(mesh->normals().size(), mesh->vertexCount());
    EXPECT_NEAR(EnclosedVolume(*mesh), s.volume, s.volume * s.volumeTolerance);
    EXPECT_NEAR(mesh->boundsMax().x, s.extent.x, 1e-4f);
    EXPECT_NEAR(mesh->boundsMax().y, s.extent.y, 1e-4f);
    EXPECT_NEAR(mesh->boundsMin().z, -s.extent.z, 1e-4f);
    // Each face's winding agrees with its vertices' normals, which are unit length.
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vec3 face = math::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // The comparison is strict, so a triangle of zero area, whose cross product is zero, fails
      // as well.
      ASSERT_GT(math::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
    }
    for (const Vec3& normal : n) ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
  }
}

TEST(MeshTest, PlaneFacesUpWithUvsOverIt) {
  const auto plane = primitives::Plane(4, 2, 3);
  // Three segments a side give 4 * 4 = 16 vertices and 3 * 3 * 2 = 18 triangles.
  EXPECT_EQ(plane->vertexCount(), 16u);
  EXPECT_EQ(plane->triangleCount(), 18u);
  const auto& v = plane->vertices();
  const auto& t = plane->triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    EXPECT_GT(math::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0.0f);
  }
  EXPECT_EQ(plane->uvs().front(), Vec2(0, 0));
  EXPECT_EQ(plane->uvs().back(), Vec2(1, 1));
  EXPECT_EQ(plane->boundsMax(), Vec3(2, 0, 1));
}

TEST(MeshTest, MergePlacesPartsAndKeepsMirroredOnesOutward) {
  const auto box = primitives::Box();
  const auto wheel = primitives::Cylinder(0.5f, 0.2f, 16);
  const Mat4 left = math::TRS(Vec3(-2, 0, 0), math::kIdentity, Vec3(1));
  const Mat4 mirrored = math::TRS(Vec3(3, 0, 0), math::Euler(0, 0, 90), Vec3(-1, 1, 1));
  // A scale of -1 on one axis reverses winding, so the merge has to turn those triangles back. If
  // it did not, the wheel would subtract from the volume below instead of adding to it. The null
  // part contributes nothing.
  const auto merged = Mesh::Merge("Bike", {{box, left}, {wheel, mirrored}, {nullptr, Mat4(1.0f)}});
  ASSERT_TRUE(merged->isValid());
  EXPECT_EQ(merged->vertexCount(), box->vertexCount() + wheel->vertexCount());
  EXPECT_EQ(merged->triangleCount(), box->triangleCount() + wheel->triangleCount());
  EXPECT_NEAR(EnclosedVolume(*merged), EnclosedVolume(*box) + EnclosedVolume(*wheel), 1e-3f);
  // The box reaches -2 - 0.5 = -2.5. Turned by 90 degrees, the wheel has its 0.2 height along x
  // and ends at 3 + 0.1 = 3.1.
  EXPECT_NEAR(merged->boundsMin().x, -2.5f, 1e-4f);
  EXPECT_NEAR(merged->boundsMax().x, 3.1f, 1e-4f) << "the wheel lies on its side";
  EXPECT_GT(merged->revision(), 0u);
}

TEST(MeshTest, RecalculatedNormalsFollowTheFaces) {
  Mesh mesh;
  // The edges are (0, 0, 1) and (1, 0, 0), whose cross product is (0, 1, 0).
  mesh.setVertices({Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)});
  mesh.setTriangles({0, 1, 2});
  mesh.RecalculateNormals();
  EXPECT_EQ(mesh.normals().at(0), Vec3(0, 1, 0)) << "clockwise from above faces up";
  // Index 7 is out of range for three vertices; the setter takes it and isValid() reports it.
  mesh.setTriangles({0, 1, 7});
  EXPECT_FALSE(mesh.isValid());
}
