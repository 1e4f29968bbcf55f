/*
 * Lays text out in font pixels around the origin, then lets a per-label matrix scale and place it
 * in the world. Scale depends on depth, so each camera gets its own canvas for a label. Labels
 * with empty text add none.
 */
#include "engine/render/gl/WorldTextDrawListBuilder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/LiveComponents.h"
#include "engine/render/WorldText.h"

namespace engine {

namespace {
// Space around the text on its backing quad, in line heights.
constexpr float kPadding = 0.25f;
// Nearer than this (world units along the view axis) counts as behind.
constexpr float kMinDepth = 1e-3f;
}  // namespace

void WorldTextDrawListBuilder::build(World& world, FrameDrawList& frame) {
  const auto& labels = LiveComponents<WorldText>::of(world);
  if (labels.empty()) return;
  TextStyle style;
  style.fontSize = font_.pixelHeight();
  style.horizontal = HorizontalAlign::Center;
  style.vertical = VerticalAlign::Middle;
  const float lineUnits = layout_.measure("Ag", style).y;
  // Both scales below divide by this height.
  if (lineUnits <= 0) return;

  for (CameraPass& pass : frame.cameras) {
    // projection[1][1] = 1 / tan(fov / 2): screen pixels per world unit at depth 1 is that * height / 2.
    const float pixelsAtUnitDepth = pass.projection[1][1] * static_cast<float>(pass.viewport.height) / 2;
    if (pixelsAtUnitDepth <= 0) continue;
    for (const WorldText* label : labels) {
      if (label->text.empty()) continue;
      const Transform& t = label->transform();
      const Vec3 position = t.position();
      const float depth = math::Dot(position - pass.position, pass.forward);
      if (depth <= kMinDepth) continue;

      const float nearScale = label->height / lineUnits;
      const float readableScale = label->minPixelHeight * depth / (lineUnits * pixelsAtUnitDepth);
      const float scale = std::max(nearScale, readableScale);

      const Vec2 size = layout_.measure(label->text, style);
      const Vec2 half = size / 2.0f;
      UiDrawList& list = pass.worldCanvases.emplace_back();
      list.worldSpace = true;
      list.transform = math::TRS(position, t.rotation(), Vec3(scale));
      // Added before the glyphs, since quads draw in list order; zero alpha skips it.
      if (label->backgroundColor.w > 0) {
        const Vec2 pad(kPadding * lineUnits);
        list.add(UiQuad::rect(-half - pad, half + pad, label->backgroundColor));
      }
      // The measured size centred on zero makes the label turn and grow about its object's
      // position.
      layout_.layout(label->text, style, -half, half, glyphs_);
      for (const PlacedGlyph& g : glyphs_.glyphs) {
        list.add(UiQuad::rect(g.min, g.max, label->color, g.uvMin, g.uvMax), UiTextureKind::Font);
      }
    }
  }
}

}  // namespace engine
