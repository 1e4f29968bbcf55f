#include "engine/render/TopDownMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Raster {
  int width;
  int height;
  std::vector<float> top;  // highest surface drawn per pixel
  std::vector<Vec4> colour;
};

float Edge(const Vec2& a, const Vec2& b, const Vec2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Fills the triangle (picture coordinates, its top height per corner) where
// it is the highest surface so far.
void FillTriangle(Raster& r, const Vec2 (&p)[3], const float (&y)[3], const Vec4& colour) {
  const float area = Edge(p[0], p[1], p[2]);
  if (std::fabs(area) < 1e-6f) return;  // a wall seen edge-on
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
  const int x1 = std::min(r.width - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
  const int y1 = std::min(r.height - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      const Vec2 c(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
      const float w0 = Edge(p[1], p[2], c) / area;
      const float w1 = Edge(p[2], p[0], c) / area;
      const float w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float height = w0 * y[0] + w1 * y[1] + w2 * y[2];
      const size_t i = static_cast<size_t>(py) * static_cast<size_t>(r.width) + static_cast<size_t>(px);
      if (height < r.top[i]) continue;
      r.top[i] = height;
      r.colour[i] = colour;
    }
  }
}

}  // namespace

std::shared_ptr<Texture> TopDownMap::Render(World& world, const TopDownMapSettings& s) {
  const int width = std::max(1, s.width);
  const int height = std::max(1, s.height);
  Raster r{width, height,
           std::vector<float>(static_cast<size_t>(width) * static_cast<size_t>(height),
                              -std::numeric_limits<float>::infinity()),
           std::vector<Vec4>(static_cast<size_t>(width) * static_cast<size_t>(height), s.background)};
  const Vec2 perUnit(static_cast<float>(width) / std::max(s.worldSize.x, 1e-6f),
                     static_cast<float>(height) / std::max(s.worldSize.y, 1e-6f));

  for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const GameObject& object = renderer->gameObject();
    if (s.exclude && s.exclude(object)) continue;
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    if (!filter || !filter->sharedMesh || !material || !filter->sharedMesh->isValid()) continue;
    const Mesh& mesh = *filter->sharedMesh;
    const Mat4 model = renderer->transform().localToWorldMatrix();
    Vec4 colour = material->color();
    colour.w = 1;
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      Vec2 p[3];
      float y[3];
      for (int k = 0; k < 3; ++k) {
        const Vec3 w = Vec3(model * Vec4(vertices[triangles[t + static_cast<size_t>(k)]], 1));
        p[k] = Vec2((w.x - s.worldMin.x) * perUnit.x, (w.z - s.worldMin.y) * perUnit.y);
        y[k] = w.y;
      }
      FillTriangle(r, p, y, colour);
    }
  }

  auto picture = std::make_shared<Texture>(width, height, "TopDownMap");
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      picture->SetPixel(px, py, r.colour[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)]);
    }
  }
  return picture;
}

}  // namespace engine
