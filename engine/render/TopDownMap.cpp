#include "engine/render/TopDownMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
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
// it is the highest surface so far. The edge functions step by constant
// amounts along a row, so a pixel costs a few additions.
// A textured surface shows on the map in its texture's mean colour (sampled
// on a grid), so asphalt reads grey and grass green; white without a texture.
Vec4 AverageColour(const Texture* texture, std::map<const Texture*, Vec4>& cache) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return Vec4(1);
  auto found = cache.find(texture);
  if (found != cache.end()) return found->second;
  constexpr int kSamples = 16;
  Vec4 sum(0);
  for (int j = 0; j < kSamples; ++j) {
    for (int i = 0; i < kSamples; ++i) {
      sum += texture->GetPixel(i * texture->width() / kSamples, j * texture->height() / kSamples);
    }
  }
  const Vec4 mean = sum / static_cast<float>(kSamples * kSamples);
  cache.emplace(texture, mean);
  return mean;
}

void FillTriangle(Raster& r, const Vec2 (&p)[3], const float (&y)[3], const Vec4& colour) {
  const float area = Edge(p[0], p[1], p[2]);
  if (std::fabs(area) < 1e-6f) return;  // a wall seen edge-on
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
  const int x1 = std::min(r.width - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
  const int y1 = std::min(r.height - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
  if (x0 > x1 || y0 > y1) return;
  const float inv = 1 / area;
  // Weight of corner k at a pixel centre, and its change per pixel along x.
  const float stepX0 = -(p[2].y - p[1].y) * inv;
  const float stepX1 = -(p[0].y - p[2].y) * inv;
  for (int py = y0; py <= y1; ++py) {
    const Vec2 start(static_cast<float>(x0) + 0.5f, static_cast<float>(py) + 0.5f);
    float w0 = Edge(p[1], p[2], start) * inv;
    float w1 = Edge(p[2], p[0], start) * inv;
    const size_t row = static_cast<size_t>(py) * static_cast<size_t>(r.width);
    for (int px = x0; px <= x1; ++px, w0 += stepX0, w1 += stepX1) {
      const float w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float height = w0 * y[0] + w1 * y[1] + w2 * y[2];
      const size_t i = row + static_cast<size_t>(px);
      if (height < r.top[i]) continue;
      r.top[i] = height;
      r.colour[i] = colour;
    }
  }
}

// Seen from above only surfaces facing up show; the others lie under them.
bool FacesUp(const Vec3& a, const Vec3& b, const Vec3& c) { return math::Cross(b - a, c - a).y > 0; }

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

  std::map<const Texture*, Vec4> averages;
  for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const GameObject& object = renderer->gameObject();
    if (s.exclude && s.exclude(object)) continue;
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    if (!filter || !filter->sharedMesh || !material || !filter->sharedMesh->isValid()) continue;
    const Mesh& mesh = *filter->sharedMesh;
    const Mat4 model = renderer->transform().localToWorldMatrix();
    Vec4 colour = material->color() * AverageColour(material->mainTexture().get(), averages);
    colour.w = 1;
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      Vec3 w[3];
      for (int k = 0; k < 3; ++k) w[k] = Vec3(model * Vec4(vertices[triangles[t + static_cast<size_t>(k)]], 1));
      if (!FacesUp(w[0], w[1], w[2])) continue;
      Vec2 p[3];
      float y[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = Vec2((w[k].x - s.worldMin.x) * perUnit.x, (w[k].z - s.worldMin.y) * perUnit.y);
        y[k] = w[k].y;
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
