/*
 * Collects quads in drawing order and groups neighbours that share kind, texture and clip. Only
 * the latest batch can grow, since joining an older one would change what is drawn on top.
 */
#include "engine/render/gl/UiDrawList.h"

#include <algorithm>

namespace engine {

UiQuad UiQuad::rect(const Vec2& min, const Vec2& max, const Vec4& color, const Vec2& uvMin, const Vec2& uvMax) {
  UiQuad q;
  q.corners[0] = {min.x, min.y};
  q.corners[1] = {max.x, min.y};
  q.corners[2] = {max.x, max.y};
  q.corners[3] = {min.x, max.y};
  q.uvs[0] = {uvMin.x, uvMin.y};
  q.uvs[1] = {uvMax.x, uvMin.y};
  q.uvs[2] = {uvMax.x, uvMax.y};
  q.uvs[3] = {uvMin.x, uvMax.y};
  q.color = color;
  return q;
}

void UiDrawList::add(const UiQuad& quad, UiTextureKind kind, const TextureSource* texture) {
  // Dropping an unused texture keeps it from splitting batches; an image without one is drawn as a
  // plain quad.
  if (kind != UiTextureKind::Image) texture = nullptr;
  if (kind == UiTextureKind::Image && texture == nullptr) kind = UiTextureKind::White;
  const UiClip clip = clips_.empty() ? UiClip{} : clips_.back();
  if (clip.enabled && (clip.max.x <= clip.min.x || clip.max.y <= clip.min.y)) return;  // fully clipped
  if (batches_.empty() || batches_.back().kind != kind || batches_.back().texture != texture ||
      !(batches_.back().clip == clip)) {
    batches_.push_back(UiBatch{kind, texture, clip, quads_.size(), 0});
  }
  quads_.push_back(quad);
  ++batches_.back().count;
}

void UiDrawList::pushClip(const Vec2& min, const Vec2& max) {
  UiClip clip{true, min, max};
  if (!clips_.empty() && clips_.back().enabled) {
    const UiClip& outer = clips_.back();
    // An outer span of 0 to 100 and an inner one of 50 to 150 leave 50 to 100. Disjoint clips end
    // up with max below min, which add rejects.
    clip.min = glm::max(clip.min, outer.min);
    clip.max = glm::min(clip.max, outer.max);
  }
  clips_.push_back(clip);
}

void UiDrawList::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void UiDrawList::clear() {
  quads_.clear();
  batches_.clear();
  clips_.clear();
}

}  // namespace engine
