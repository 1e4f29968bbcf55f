/*
 * Walks the UI commands in the order given, opening a new overlay list when the sorting order
 * changes and adding image quads or laid-out glyphs to it. Texture descriptions are created once
 * per build and stay owned by the builder, while the draw lists receive plain pointers to them.
 * The builder must therefore outlive the use of the frame it filled, and that use must end before
 * the next build.
 */
#include "engine/render/gl/CanvasDrawListBuilder.h"

#include "engine/render/gl/UiTextureSource.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {

namespace {

HorizontalAlign horizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return HorizontalAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return HorizontalAlign::Right;
    default:
      return HorizontalAlign::Left;
  }
}

VerticalAlign verticalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return VerticalAlign::Middle;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return VerticalAlign::Bottom;
    default:
      return VerticalAlign::Top;
  }
}

UiQuad quadOf(const UiDrawCommand& c, const Vec2& uvMin, const Vec2& uvMax) {
  UiQuad q;
  for (int i = 0; i < 4; ++i) q.corners[i] = c.corners[static_cast<size_t>(i)];
  q.uvs[0] = {uvMin.x, uvMin.y};
  q.uvs[1] = {uvMax.x, uvMin.y};
  q.uvs[2] = {uvMax.x, uvMax.y};
  q.uvs[3] = {uvMin.x, uvMax.y};
  q.color = c.color;
  return q;
}

}  // namespace

const TextureSource* CanvasDrawListBuilder::textureOf(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return nullptr;
  // Inserts a placeholder first, so a single lookup both finds a known texture and reserves the
  // slot for a new one.
  auto [it, added] = textureIndex_.emplace(texture.get(), nullptr);
  if (!added) return it->second;
  // A deque does not move its elements when it grows at the end, so pointers handed out earlier in
  // the build stay valid.
  TextureSource& s = textures_.emplace_back(uiTextureSource(texture));
  it->second = &s;
  return &s;
}

void CanvasDrawListBuilder::addText(const UiDrawCommand& c, UiDrawList& list) {
  TextStyle style;
  // A font size of zero or less falls back to 14.
  style.fontSize = static_cast<float>(c.fontSize > 0 ? c.fontSize : 14);
  style.horizontal = horizontalOf(c.alignment);
  style.vertical = verticalOf(c.alignment);
  style.wrap = true;
  // Layout needs an upright rectangle, so this takes the bounds of the four corners; text in a
  // rotated rectangle is not rotated itself.
  const Vec2 min = glm::min(glm::min(c.corners[0], c.corners[1]), glm::min(c.corners[2], c.corners[3]));
  const Vec2 max = glm::max(glm::max(c.corners[0], c.corners[1]), glm::max(c.corners[2], c.corners[3]));
  layout_.layout(c.text, style, min, max, glyphs_);
  for (const PlacedGlyph& g : glyphs_.glyphs) {
    list.add(UiQuad::rect(g.min, g.max, c.color, g.uvMin, g.uvMax), UiTextureKind::Font);
  }
}

void CanvasDrawListBuilder::build(const std::vector<UiDrawCommand>& commands, FrameDrawList& frame) {
  // Both containers are cleared together because the index points into textures_. Raw addresses
  // are used as keys, so entries must not survive into a build where an address may belong to
  // another texture.
  textures_.clear();
  textureIndex_.clear();
  UiDrawList* list = nullptr;
  for (const UiDrawCommand& c : commands) {
    // Only neighbouring commands are grouped: orders 0, 0, 5, 0 give three lists, which preserves
    // the incoming order.
    if (!list || list->sortOrder != c.sortingOrder) {
      list = &frame.overlays.emplace_back();
      list->sortOrder = c.sortingOrder;
    }
    if (c.clipped) list->pushClip(c.clip.min(), c.clip.max());
    switch (c.kind) {
      case UiDrawKind::Image: {
        const TextureSource* texture = c.sprite ? textureOf(c.sprite->texture) : nullptr;
        Vec2 uvMin{0, 0}, uvMax{1, 1};
        if (texture && texture->width > 0 && texture->height > 0) {
          const Vec2 size(static_cast<float>(texture->width), static_cast<float>(texture->height));
          // Converts the sprite's pixel rectangle to uvs: x 32 and width 64 in a 128-pixel-wide
          // texture give u from 0.25 to 0.75.
          uvMin = c.sprite->rect.min() / size;
          uvMax = c.sprite->rect.max() / size;
          // A sprite rectangle without area selects the whole texture.
          if (c.sprite->rect.width <= 0 || c.sprite->rect.height <= 0) uvMin = {0, 0}, uvMax = {1, 1};
        }
        list->add(quadOf(c, uvMin, uvMax), UiTextureKind::Image, texture);
        break;
      }
      case UiDrawKind::RawImage:
        list->add(quadOf(c, c.uvRect.min(), c.uvRect.max()), UiTextureKind::Image, textureOf(c.texture));
        break;
      case UiDrawKind::Text:
        addText(c, *list);
        break;
    }
    if (c.clipped) list->popClip();
  }
}

}  // namespace engine
