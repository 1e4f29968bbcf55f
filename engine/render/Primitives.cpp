/*
 * Builds simple meshes centred on the origin from two pieces: a grid sampled from a surface
 * function, and a flat disc. A shape supplies positions and outward normals, and the builder joins
 * them into triangles and takes the winding from the normals, so the direction of a surface's
 * parameters does not matter. Finishing a mesh moves the arrays out, so each shape uses a fresh
 * builder.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine::primitives {

namespace {

struct Vertex {
  Vec3 position;
  Vec3 normal;
};

// Mesh data under construction. Triangles are added in any winding and
// turned to face their vertices' normals; zero-area ones (poles) are dropped.
struct Builder {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> triangles;

  uint32_t add(const Vertex& v, const Vec2& uv) {
    positions.push_back(v.position);
    normals.push_back(v.normal);
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
  }

  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 face = math::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The length of face is twice the area, so this drops triangles whose doubled area is under
    // 1e-7, which give the facing test below no reliable direction.
    if (math::SqrMagnitude(face) < 1e-14f) return;
    if (math::Dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }

  // A (columns + 1) x (rows + 1) lattice of surface(u, v) for u, v in [0, 1].
  void grid(int columns, int rows, const std::function<Vertex(float, float)>& surface) {
    // Offsets the indices past earlier pieces, so several can share one builder: the box's third
    // face starts at vertex 8.
    const auto first = static_cast<uint32_t>(positions.size());
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= columns; ++c) {
        // Both counts must be at least 1, as they divide here. A closed surface gets its seam
        // twice, at u = 0 and u = 1, so the uvs need not wrap.
        const Vec2 uv(static_cast<float>(c) / static_cast<float>(columns), static_cast<float>(r) / static_cast<float>(rows));
        add(surface(uv.x, uv.y), uv);
      }
    }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const uint32_t i = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
        // Splits the cell along the diagonal from i. With 2 columns the stride is 3, so the first
        // cell gives 0, 3, 4 and 0, 4, 1.
        triangle(i, i + stride, i + stride + 1);
        triangle(i, i + stride + 1, i + 1);
      }
    }
  }

  // A flat disc of `radius` at height y, facing up or down.
  void disc(float radius, float y, bool up, int segments) {
    const Vec3 normal(0, up ? 1.0f : -1.0f, 0);
    const uint32_t centre = add({Vec3(0, y, 0), normal}, Vec2(0.5f, 0.5f));
    const auto ring = static_cast<uint32_t>(positions.size());
    // The first rim point is repeated at the end, so the last triangle needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec2 dir(std::sin(angle), std::cos(angle));
      add({Vec3(radius * dir.x, y, radius * dir.y), normal}, Vec2(0.5f, 0.5f) + 0.5f * dir);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) triangle(centre, ring + s, ring + s + 1);
  }

  std::shared_ptr<Mesh> build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->setVertices(std::move(positions));
    mesh->setNormals(std::move(normals));
    mesh->setUVs(std::move(uvs));
    mesh->setTriangles(std::move(triangles));
    return mesh;
  }
};

// The direction around y at fraction u of a turn (0 = +z, a quarter = +x).
Vec3 Around(float u) {
  const float angle = 2 * math::kPi * u;
  return {std::sin(angle), 0, std::cos(angle)};
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vec3& size) {
  Builder b;
  const Vec3 half = 0.5f * size;
  const Vec3 axes[3] = {math::kRight, math::kUp, math::kForward};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 normal = sign * axes[axis];
      const Vec3 u = axes[(axis + 1) % 3];
      // Perpendicular to both u and normal, so s and t sweep the whole face. Each face has its own
      // four vertices, which keeps the edges sharp.
      const Vec3 v = math::Cross(u, normal);
      b.grid(1, 1, [&](float s, float t) {
        return Vertex{half * (normal + (2 * s - 1) * u + (2 * t - 1) * v), normal};
      });
    }
  }
  return b.build("Box");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  Builder b;
  b.grid(std::max(3, segments), std::max(2, rings), [&](float u, float v) {
    const float polar = math::kPi * v;  // 0 at the bottom
    const Vec3 normal = std::sin(polar) * Around(u) + Vec3(0, -std::cos(polar), 0);
    return Vertex{radius * normal, normal};
  });
  return b.build("Sphere");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  Builder b;
  const int sides = std::max(3, segments);
  const float half = 0.5f * height;
  b.grid(sides, 1, [&](float u, float v) {
    const Vec3 normal = Around(u);
    return Vertex{radius * normal + Vec3(0, (2 * v - 1) * half, 0), normal};
  });
  // The caps bring their own rim vertices, because the rim needs vertical normals here and
  // horizontal ones on the side.
  b.disc(radius, half, true, sides);
  b.disc(radius, -half, false, sides);
  return b.build("Cylinder");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
  Builder b;
  const int rings = std::max(1, capRings);
  // Height 2 with radius 0.5 gives 0.5; a height below two radii gives 0 and leaves a sphere.
  const float middle = 0.5f * std::max(0.0f, height - 2 * radius);  // half the straight part
  // Rows 0..rings sweep the bottom cap to its equator, the rest the top cap
  // from its equator: the row between the two equators is the straight side.
  const int rows = 2 * rings + 1;
  b.grid(std::max(3, segments), rows, [&](float u, float v) {
    // Recovers the row number from v; rounding guards against a product just below the whole
    // number, which truncation would turn into the previous row.
    const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
    const bool top = row > rings;
    // Stepping the top rows back by one gives both equators the same angle: with 2 rings, rows 2
    // and 3 are both at half pi and row 5 reaches pi.
    const float polar = 0.5f * math::kPi * static_cast<float>(top ? row - 1 : row) / static_cast<float>(rings);
    const Vec3 normal = std::sin(polar) * Around(u) + Vec3(0, -std::cos(polar), 0);
    return Vertex{radius * normal + Vec3(0, top ? middle : -middle, 0), normal};
  });
  return b.build("Capsule");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions) {
  Builder b;
  const int cells = std::max(1, subdivisions);
  b.grid(cells, cells, [&](float u, float v) {
    return Vertex{Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth), math::kUp};
  });
  return b.build("Plane");
}

}  // namespace engine::primitives
