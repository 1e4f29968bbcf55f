#pragma once
// The quads of one canvas in drawing order, batched by texture and clip.
//
// Overlay canvases are in pixel space (bottom-left origin, y up); a
// world-space canvas is in its own units and carries the matrix that places
// it in the world.

#include <cstddef>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/DrawSources.h"

namespace engine {

// Four corners counter-clockwise from the bottom-left, with their uvs.
struct UiQuad {
  Vec2 corners[4];
  Vec2 uvs[4];
  Vec4 color{1, 1, 1, 1};

  // An axis-aligned quad from min to max with the uv rectangle uvMin..uvMax.
  static UiQuad rect(const Vec2& min, const Vec2& max, const Vec4& color, const Vec2& uvMin = {0, 0},
                     const Vec2& uvMax = {1, 1});
};

enum class UiTextureKind { White, Font, Image };

// An axis-aligned clip rectangle in the canvas's units.
struct UiClip {
  bool enabled = false;
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  bool operator==(const UiClip&) const = default;
};

struct UiBatch {
  UiTextureKind kind = UiTextureKind::White;
  const TextureSource* texture = nullptr;
  UiClip clip;
  size_t first = 0;
  size_t count = 0;
};

class UiDrawList {
 public:
  Mat4 transform{1.0f};    // canvas units -> pixels (overlay) or world (world space)
  bool worldSpace = false;
  int sortOrder = 0;

  void add(const UiQuad& quad, UiTextureKind kind = UiTextureKind::White, const TextureSource* texture = nullptr);
  // Quads added until the matching popClip are cut to the intersection of
  // this rectangle and the enclosing clips.
  void pushClip(const Vec2& min, const Vec2& max);
  void popClip();

  const std::vector<UiQuad>& quads() const { return quads_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  bool empty() const { return quads_.empty(); }
  void clear();

 private:
  std::vector<UiQuad> quads_;
  std::vector<UiBatch> batches_;
  std::vector<UiClip> clips_;
};

}  // namespace engine
