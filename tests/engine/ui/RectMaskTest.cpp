// A rectangular mask cuts what is below it, not itself.

#include <gtest/gtest.h>

#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawCommand.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

using RectMaskTest = UiFixture;

TEST_F(RectMaskTest, ClipsItsChildrenToItsOwnRectangle) {
  RectTransform& window = panel("Janela", {200, 200}, {100, 80});
  window.gameObject().AddComponent<RectMask>();
  // At 400 x 400 the picture is larger than the 100 x 80 window in both directions, so a clip of
  // the picture's own size would fail the checks below.
  RectTransform& picture = panel("Mapa", {50, 40}, {400, 400}, &window.transform());
  RectTransform& outside = panel("Fora", {600, 300}, {50, 50});
  frame();
  // Without this flag the test would pass even if no command came from the picture.
  bool sawPicture = false;
  for (const UiDrawCommand& c : world.system<CanvasUpdater>().CollectDrawCommands()) {
    if (c.sourceId == picture.gameObject().GetComponent<Image>()->instanceId()) {
      sawPicture = true;
      ASSERT_TRUE(c.clipped);
      // The window is centred on (200, 200), so its lower corner is 200 - 100/2 = 150 across and
      // 200 - 80/2 = 160 up.
      EXPECT_FLOAT_EQ(c.clip.x, 150);
      EXPECT_FLOAT_EQ(c.clip.y, 160);
      EXPECT_FLOAT_EQ(c.clip.width, 100);
      EXPECT_FLOAT_EQ(c.clip.height, 80);
    } else {
      EXPECT_FALSE(c.clipped) << "the mask's own frame and its siblings are not cut";
    }
  }
  EXPECT_TRUE(sawPicture);
  (void)outside;
}

}  // namespace
}  // namespace engine::testing
