/*
 * Feeds UI draw commands to the builder and inspects the overlays, quads and batches that come
 * out. Commands of one sorting order end up in one overlay list, where a change of texture or clip
 * starts a new batch. Text goes through the font atlas and becomes one quad per glyph. The atlas
 * is loaded once for the suite, and each test gets its own builder on top of it.
 */
#include "engine/render/gl/CanvasDrawListBuilder.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {
namespace {

UiDrawCommand command(UiDrawKind kind, Vec2 min, Vec2 max, int order = 0) {
  UiDrawCommand c;
  c.kind = kind;
  // The order runs around the rectangle, so corner 0 is the minimum and corner 2 the maximum; the
  // checks below rely on these two indices.
  c.corners = {Vec2(min.x, min.y), Vec2(max.x, min.y), Vec2(max.x, max.y), Vec2(min.x, max.y)};
  c.sortingOrder = order;
  return c;
}

class CanvasDrawListBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = std::make_unique<FontAtlas>(FontAtlas::fromFile(FontAtlas::kDefaultFontPath)); }
  static void TearDownTestSuite() { font_.reset(); }

  FrameDrawList build(const std::vector<UiDrawCommand>& commands) {
    FrameDrawList frame;
    builder.build(commands, frame);
    return frame;
  }

  static inline std::unique_ptr<FontAtlas> font_;
  // Dereferences font_ on construction, which works because gtest runs SetUpTestSuite before it
  // creates the first fixture object.
  CanvasDrawListBuilder builder{*font_};
};

TEST_F(CanvasDrawListBuilderTest, ImagesUseTheirSpritesRegion) {
  auto texture = std::make_shared<Texture>(64, 32);
  auto sprite = std::make_shared<Sprite>(Sprite{"Icon", texture, Rect{16, 8, 32, 16}});
  UiDrawCommand withSprite = command(UiDrawKind::Image, {10, 10}, {50, 30});
  withSprite.sprite = sprite;
  withSprite.color = {1, 0, 0, 1};
  UiDrawCommand plain = command(UiDrawKind::Image, {0, 0}, {5, 5});
  UiDrawCommand raw = command(UiDrawKind::RawImage, {0, 0}, {5, 5});
  raw.texture = texture;
  raw.uvRect = {0.5f, 0, 0.5f, 1};

  const FrameDrawList frame = build({withSprite, plain, raw});
  ASSERT_EQ(frame.overlays.size(), 1u);
  const UiDrawList& list = frame.overlays[0];
  ASSERT_EQ(list.quads().size(), 3u);
  // The region starts at (16, 8) and is 32 by 16 in a 64 by 32 texture: u runs from 16/64 = 0.25
  // to 48/64 = 0.75, v from 8/32 = 0.25 to 24/32 = 0.75.
  EXPECT_EQ(list.quads()[0].uvs[0], Vec2(0.25f, 0.25f));
  EXPECT_EQ(list.quads()[0].uvs[2], Vec2(0.75f, 0.75f));
  EXPECT_EQ(list.quads()[0].corners[2], Vec2(50, 30));
  EXPECT_EQ(list.quads()[0].color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(list.quads()[2].uvs[0], Vec2(0.5f, 0));
  // The first and last quads share a texture but stay in separate batches, because the plain one
  // is drawn between them and the order of commands must hold.
  ASSERT_EQ(list.batches().size(), 3u);
  EXPECT_EQ(list.batches()[0].kind, UiTextureKind::Image);
  // The record carries the texture's revision, which lets a later stage tell whether its copy is
  // out of date.
  EXPECT_EQ(list.batches()[0].texture->revision, texture->revision());
  EXPECT_EQ(list.batches()[0].texture, list.batches()[2].texture);  // one record per texture
  EXPECT_EQ(list.batches()[1].kind, UiTextureKind::White);
}

TEST_F(CanvasDrawListBuilderTest, TextIsLaidOutInsideItsRectangle) {
  UiDrawCommand text = command(UiDrawKind::Text, {100, 100}, {300, 140});
  text.text = "Velocidade";
  text.fontSize = 20;
  text.alignment = TextAnchor::MiddleCenter;
  const FrameDrawList frame = build({text});
  const UiDrawList& list = frame.overlays.at(0);
  // "Velocidade" has ten letters, each with its own quad.
  ASSERT_EQ(list.quads().size(), 10u);
  for (const UiQuad& q : list.quads()) {
    EXPECT_GE(q.corners[0].x, 100);
    EXPECT_LE(q.corners[2].x, 300);
    EXPECT_GE(q.corners[0].y, 100);
    EXPECT_LE(q.corners[2].y, 140);
  }
  EXPECT_EQ(list.batches().at(0).kind, UiTextureKind::Font);
}

TEST_F(CanvasDrawListBuilderTest, ClipsAndSortingOrdersSplitTheLists) {
  UiDrawCommand clipped = command(UiDrawKind::Image, {0, 0}, {10, 10});
  clipped.clipped = true;
  clipped.clip = {0, 0, 5, 5};
  const FrameDrawList frame = build({command(UiDrawKind::Image, {0, 0}, {1, 1}), clipped,
                                     command(UiDrawKind::Image, {0, 0}, {1, 1}, 3)});
  // Order 3 gets its own list. The two commands of order 0 share a list but not a batch, since
  // they differ in clip even though both are plain images.
  ASSERT_EQ(frame.overlays.size(), 2u);
  ASSERT_EQ(frame.overlays[0].batches().size(), 2u);
  EXPECT_FALSE(frame.overlays[0].batches()[0].clip.enabled);
  EXPECT_EQ(frame.overlays[0].batches()[1].clip, (UiClip{true, {0, 0}, {5, 5}}));
  EXPECT_EQ(frame.overlays[1].sortOrder, 3);
}

}  // namespace
}  // namespace engine
