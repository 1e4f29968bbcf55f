#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size.
// Contains() takes the minimum edges as inside and the maximum edges as
// outside, so rectangles that share an edge never both contain a point.

#include "engine/math/Math.h"

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // The overlap of two rectangles (zero size when they do not overlap).
  static Rect Intersection(const Rect& a, const Rect& b) {
    const Vec2 min = glm::max(a.min(), b.min());
    return MinMax(min, glm::max(min, glm::min(a.max(), b.max())));
  }

  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
