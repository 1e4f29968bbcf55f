/*
 * Feeds quads and clips to a UiDrawList and checks the batches and quads it ends up with. A batch
 * is a run of neighbouring quads with the same texture and clip, so the tests add quads in a
 * chosen order and compare each run. The last test covers the corner layout of a rect on its own.
 */
#include "engine/render/gl/UiDrawList.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Vec4 kWhite{1, 1, 1, 1};

TEST(UiDrawListTest, ConsecutiveQuadsOfOneTextureShareABatch) {
  TextureSource a, b;
  a.key = 1;
  b.key = 2;
  UiDrawList list;
  const UiQuad q = UiQuad::rect({0, 0}, {10, 10}, kWhite);
  list.add(q);
  list.add(q);
  list.add(q, UiTextureKind::Font);
  list.add(q, UiTextureKind::Image, &a);
  list.add(q, UiTextureKind::Image, &a);
  list.add(q, UiTextureKind::Image, &b);
  list.add(q);
  ASSERT_EQ(list.batches().size(), 5u);
  // The seven quads form runs of 2, 1, 2, 1 and 1, starting at 0, 2, 3, 5 and 6. The last white
  // quad does not rejoin the first batch, since draw order must hold.
  const size_t counts[] = {2, 1, 2, 1, 1};
  size_t first = 0;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list.batches()[i].count, counts[i]);
    EXPECT_EQ(list.batches()[i].first, first);
    first += counts[i];
  }
  EXPECT_EQ(list.quads().size(), 7u);
}

TEST(UiDrawListTest, ImageWithoutTextureDrawsSolid) {
  UiDrawList list;
  list.add(UiQuad::rect({0, 0}, {1, 1}, kWhite), UiTextureKind::Image, nullptr);
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].kind, UiTextureKind::White);
}

TEST(UiDrawListTest, NestedClipsIntersectAndEmptyClipsDropQuads) {
  UiDrawList list;
  const UiQuad q = UiQuad::rect({0, 0}, {10, 10}, kWhite);
  list.pushClip({0, 0}, {100, 100});
  list.add(q);
  list.pushClip({50, 20}, {200, 80});
  list.add(q);
  list.pushClip({150, 0}, {160, 10});  // outside the enclosing clip
  // Dropped because the combined clip is empty; the quad above also lies outside its clip and is
  // still kept.
  list.add(q);
  list.popClip();
  list.popClip();
  list.add(q);
  list.popClip();
  list.add(q);
  ASSERT_EQ(list.batches().size(), 4u);
  EXPECT_EQ(list.batches()[0].clip, (UiClip{true, {0, 0}, {100, 100}}));
  EXPECT_EQ(list.batches()[1].clip, (UiClip{true, {50, 20}, {100, 80}}));
  EXPECT_EQ(list.batches()[2].clip, (UiClip{true, {0, 0}, {100, 100}}));
  EXPECT_FALSE(list.batches()[3].clip.enabled);
  EXPECT_EQ(list.quads().size(), 4u);
}

TEST(UiDrawListTest, RectCornersRunCounterClockwiseFromBottomLeft) {
  const UiQuad q = UiQuad::rect({1, 2}, {3, 4}, kWhite, {0.1f, 0.2f}, {0.3f, 0.4f});
  EXPECT_EQ(q.corners[0], Vec2(1, 2));
  EXPECT_EQ(q.corners[1], Vec2(3, 2));
  EXPECT_EQ(q.corners[2], Vec2(3, 4));
  EXPECT_EQ(q.corners[3], Vec2(1, 4));
  EXPECT_EQ(q.uvs[0], Vec2(0.1f, 0.2f));
  EXPECT_EQ(q.uvs[2], Vec2(0.3f, 0.4f));
}

}  // namespace
}  // namespace engine
