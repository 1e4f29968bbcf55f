/*
 * Builds a scroll view whose content is sized by a vertical layout, then scrolls it by touch and
 * by code. Rows added to the content change its height at the next frame, and the overflow beyond
 * the 100-tall view is the distance that can be scrolled. The normalised position runs from 1 at
 * the top to 0 at the bottom, and the fixture collects each reported position in changes. Tests
 * step a frame after adding rows or setting a position, because layout and reporting happen there.
 */
#include "engine/ui/ScrollRect.h"

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// A 200 x 100 scroll view at (300..500, 200..300) whose content stacks rows of 40 with spacing 10.
struct ScrollRectTest : UiFixture {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<Vec2> changes;

  void SetUp() override {
    RectTransform& view = panel("View", {400, 250}, {200, 100});
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    content = &RectTransform::Create(world, "Content", &view.transform());
    // The content stretches to the view's width and hangs from its top edge. With the pivot at the
    // top as well, added height grows downwards and the first row stays in place.
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 0});
    content->setAnchoredPosition({0, 0});
    auto& layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
    layout.setSpacing(10);
    scroll->setContent(content);
    scroll->onValueChanged().AddListener([this](Vec2 p) { changes.push_back(p); });
  }
  RectTransform& row(const std::string& name) {
    RectTransform& r = RectTransform::Create(world, name, &content->transform());
    r.setSizeDelta({50, 40});
    r.gameObject().AddComponent<Image>();
    return r;
  }
};

}  // namespace

TEST_F(ScrollRectTest, LayoutStacksRowsFromTheTopAtFullWidth) {
  RectTransform& a = row("A");
  RectTransform& b = row("B");
  frame();
  // Two rows of 40 and one gap of 10 make 90. The first row occupies y 260 to 300 and the second
  // 210 to 250.
  EXPECT_EQ(content->size(), Vec2(200, 90));
  EXPECT_EQ(a.screenRect(), (Rect{300, 260, 200, 40}));
  EXPECT_EQ(b.screenRect(), (Rect{300, 210, 200, 40}));
  b.gameObject().SetActive(false);
  frame();
  // An inactive row gives up both its height and its gap.
  EXPECT_EQ(content->size(), Vec2(200, 40));
}

TEST_F(ScrollRectTest, DraggingScrollsWithinBoundsAndReportsThePosition) {
  for (int i = 0; i < 5; ++i) row("Row" + std::to_string(i));  // 240 tall in a 100 view
  frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
  // Drops what the first layout reported, so the entries below come from the drag.
  changes.clear();

  down(0, {400, 220});
  move(0, {400, 235});  // past the drag threshold: the drag starts here
  move(0, {400, 305});  // drag the content up by 70
  // Movement counts from (400, 235), where the drag began, not from the press: 70 of the 140
  // overflow is half way.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5);
  move(0, {400, 600});  // far past the end: stops at the bottom
  up(0, {400, 600});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().y, 0, 1e-5);

  scroll->setVerticalNormalizedPosition(0.25f);
  frame();
  EXPECT_NEAR(changes.back().y, 0.25f, 1e-5) << "set by code, reported at the layout pass";
}

TEST_F(ScrollRectTest, GrowingContentReportsANewPosition) {
  row("A");
  frame();
  changes.clear();
  frame();
  EXPECT_TRUE(changes.empty()) << "no change, no report";
  for (int i = 0; i < 4; ++i) row("More" + std::to_string(i));
  frame();
  // Four rows added before one frame give one report, not four, and the content, now 240 tall, is
  // still at its top.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 1, 1e-5);
}

TEST_F(ScrollRectTest, RowsScrolledOutOfTheViewCannotBePressed) {
  for (int i = 0; i < 5; ++i) row("Row" + std::to_string(i));
  RectTransform& last = *world.Find("Row4")->GetComponent<RectTransform>();
  int clicks = 0;
  last.gameObject().AddComponent<Button>().onClick().AddListener([&] { ++clicks; });
  frame();
  // Row4 starts 4 * 50 = 200 below the content's top at 300, so it covers y 60 to 100, under the
  // view's lower edge at 200.
  const Vec2 hidden = last.screenRect().center();
  ASSERT_LT(hidden.y, 200) << "below the view";
  tap(0, hidden);
  EXPECT_EQ(clicks, 0);
  scroll->setVerticalNormalizedPosition(0);
  frame();
  // Scrolling to the bottom lifts the content by 140, so the row's centre is read again and is now
  // at y 220, inside the view.
  tap(0, last.screenRect().center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, DragStartingOnAButtonScrollsInsteadOfClicking) {
  for (int i = 0; i < 5; ++i) row("Row" + std::to_string(i));
  int clicks = 0;
  world.Find("Row0")->AddComponent<Button>().onClick().AddListener([&] { ++clicks; });
  frame();
  down(0, {400, 280});
  move(0, {400, 300});
  // Coming back to the starting point does not restore the click: once a drag has begun, the
  // release over the same button no longer counts as one.
  move(0, {400, 280});
  up(0, {400, 280});
  EXPECT_EQ(clicks, 0);
  tap(0, {400, 280});
  EXPECT_EQ(clicks, 1);
}
