/*
 * Places elements under an 800 x 600 canvas and compares their screen rectangles with values
 * worked out from anchors, pivot, size delta and scale. The later tests go the other way, turning
 * screen points into local points and testing whether a rectangle contains them. Screen
 * coordinates are pixels with y pointing up, and a Rect's x and y are its lower-left corner. Tests
 * that change the screen size or the scaler step a frame before reading results, while plain edits
 * to a transform are read back at once.
 */
#include "engine/ui/RectTransform.h"

#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

using RectTransformTest = UiFixture;

// Compares within a thousandth of a pixel, since the rectangles come out of float transforms and
// may not be exact.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3);
  EXPECT_NEAR(r.y, y, 1e-3);
  EXPECT_NEAR(r.width, w, 1e-3);
  EXPECT_NEAR(r.height, h, 1e-3);
}

}  // namespace

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
  frame();
  expectRect(canvas->rectTransform().screenRect(), 0, 0, 800, 600);
  RectTransform& box = element("Box", {100, 50}, {40, 20});
  // The centre (100, 50) less half the size, (20, 10), gives the corner (80, 40).
  expectRect(box.screenRect(), 80, 40, 40, 20);
  EXPECT_EQ(Vec2(box.transform().position()), Vec2(100, 50)) << "world position is screen pixels";
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  RectTransform& parent = element("Parent", {400, 300}, {200, 100});
  RectTransform& stretched = RectTransform::Create(world, "Stretched", &parent.transform());
  stretched.setAnchors({0, 0}, {1, 0.5f});
  stretched.setSizeDelta({-20, 10});
  stretched.setPivot({0, 1});
  stretched.setAnchoredPosition({10, 5});
  // The anchors span the parent's full 200 width and half its 100 height, and the size delta adds
  // to that span: 200 - 20 = 180 and 50 + 10 = 60.
  EXPECT_EQ(stretched.size(), Vec2(180, 60));
  // Anchor reference: parent's (0, 0.5) at pivot (0, 1) -> parent-local (-100, 0); pivot at (-90, 5).
  expectRect(stretched.screenRect(), 310, 245, 180, 60);

  // The anchors still span 200, so reaching a width of 50 takes a size delta of 50 - 200 = -150.
  stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  EXPECT_FLOAT_EQ(stretched.size().x, 50);
  EXPECT_FLOAT_EQ(stretched.sizeDelta().x, -150);
}

TEST_F(RectTransformTest, CornerAnchoredElementStaysInItsCornerWhenTheScreenChanges) {
  RectTransform& badge = RectTransform::Create(world, "Badge", &canvasTransform());
  badge.setAnchors({1, 1}, {1, 1});
  badge.setPivot({1, 1});
  badge.setSizeDelta({50, 50});
  badge.setAnchoredPosition({-10, -10});
  frame();
  // The top-right corner sits 10 in from (800, 600), at (790, 590), and the 50 x 50 size extends
  // down and left from there.
  expectRect(badge.screenRect(), 740, 540, 50, 50);

  input.setScreenSize(1024, 768);
  frame();
  // The same offset from the new corner: 1024 - 60 = 964 and 768 - 60 = 708.
  expectRect(badge.screenRect(), 964, 708, 50, 50);
  EXPECT_EQ(badge.anchoredPosition(), Vec2(-10, -10));
}

TEST_F(RectTransformTest, WritingTheWorldPositionMovesTheAnchoredPosition) {
  RectTransform& pad = element("Pad", {100, 100}, {80, 80});
  pad.transform().setPosition({250, 120, 0});
  // The pad is anchored to the canvas's lower-left corner, so its anchored position equals its
  // screen position.
  EXPECT_EQ(pad.anchoredPosition(), Vec2(250, 120));
  pad.setPivot({0, 0});
  EXPECT_EQ(pad.anchoredPosition(), Vec2(250, 120)) << "a pivot change keeps the anchored position";
  // With the pivot at the lower-left corner the rectangle now starts at the kept position instead
  // of being centred on it.
  expectRect(pad.screenRect(), 250, 120, 80, 80);
}

TEST_F(RectTransformTest, ReferenceResolutionScalesTheCanvas) {
  CanvasScaler scaler;
  scaler.referenceResolution = {400, 300};
  scaler.matchWidthOrHeight = 0.5f;
  canvas->setScaler(scaler);
  frame();
  // Width and height both give a ratio of 2 (800 / 400 and 600 / 300), so the match weight does
  // not affect this result.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
  EXPECT_EQ(canvas->rectTransform().size(), Vec2(400, 300));
  RectTransform& box = element("Box", {100, 50}, {40, 20});
  // Canvas units double on the screen: centre (200, 100) and size (80, 40), hence the corner (160,
  // 80).
  expectRect(box.screenRect(), 160, 80, 80, 40);
}

TEST_F(RectTransformTest, ScreenPointToLocalPointAccountsForPivotAndScale) {
  RectTransform& area = element("Area", {400, 300}, {200, 100});
  area.setPivot({0, 0});  // lower-left corner now at (400, 300)
  area.transform().setLocalScale({2, 2, 1});
  Vec2 local{-1, -1};
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {500, 340}, nullptr, local));
  // The point lies (100, 40) from the pivot in pixels, and the local scale of 2 halves that.
  EXPECT_EQ(local, Vec2(50, 20));
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {300, 200}, nullptr, local));
  EXPECT_EQ(local, Vec2(-50, -50)) << "points outside convert too";
}

TEST_F(RectTransformTest, EdgeOnRectangleHasNoLocalPoint) {
  RectTransform& area = element("Area", {400, 300}, {200, 100});
  // A quarter turn about y leaves the rectangle's plane edge-on to the view, so a screen point has
  // no single place on it.
  area.transform().setLocalRotation(math::Euler(0, 90, 0));
  Vec2 local{7, 7};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {400, 300}, nullptr, local));
  // The output keeps its earlier value on failure, so callers must look at the returned flag.
  EXPECT_EQ(local, Vec2(7, 7));
}

TEST_F(RectTransformTest, ContainsTakesLowerLeftEdgesInAndUpperRightEdgesOut) {
  RectTransform& area = element("Area", {150, 150}, {100, 100});  // 100..200 on both axes
  struct Case {
    Vec2 point;
    bool inside;
  };
  // The lower and left edges belong to the rectangle and the upper and right ones do not, so
  // neighbours sharing an edge never both contain a point on it.
  const Case cases[] = {{{100, 100}, true}, {{199.9f, 199.9f}, true}, {{200, 150}, false},
                        {{150, 200}, false}, {{99.9f, 150}, false},   {{150, 150}, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(area, c.point), c.inside)
        << c.point.x << "," << c.point.y;
  }
}
