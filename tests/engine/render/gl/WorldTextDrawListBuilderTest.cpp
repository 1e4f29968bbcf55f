/*
 * Puts text labels into a world and checks which of them become world-space draw lists and how
 * tall they come out on screen. The order in build() matters: the scene builder makes the camera
 * passes, and the text builder then adds its canvases to them. One font atlas is loaded for the
 * whole suite and shared by the fixtures, while each test has its own world.
 */
#include "engine/render/gl/WorldTextDrawListBuilder.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/render/gl/SceneDrawListBuilder.h"

namespace engine {
namespace {

// A camera at the origin looking along +z over a 1280 x 720 screen, and
// labels placed in front of it and behind it.
class WorldTextDrawListBuilderTest : public ::testing::Test {
 protected:
  // Has to run before a fixture exists, because the builder member dereferences font_. gtest calls
  // it once, ahead of the suite's first test.
  static void SetUpTestSuite() { font_ = std::make_unique<FontAtlas>(FontAtlas::fromFile(FontAtlas::kDefaultFontPath)); }
  static void TearDownTestSuite() { font_.reset(); }

  WorldTextDrawListBuilderTest() {
    InputDriver(world).setScreenSize(1280, 720);
    world.CreateGameObject("Camera").AddComponent<Camera>();
  }
  WorldText& label(const char* text, const Vec3& at) {
    GameObject& go = world.CreateGameObject(text);
    go.transform().setPosition(at);
    auto& label = go.AddComponent<WorldText>();
    label.text = text;
    return label;
  }
  FrameDrawList build() {
    world.step(1.0 / 60);
    FrameDrawList frame;
    frame.width = 1280;
    frame.height = 720;
    scene.build(world, frame);
    builder.build(world, frame);
    return frame;
  }
  // Screen pixels of one line of a label's text, `depth` ahead of the camera.
  static float LinePixels(const CameraPass& pass, const UiDrawList& list, float depth) {
    TextStyle style;
    style.fontSize = font_->pixelHeight();
    const float lineUnits = TextLayout(*font_).measure("Ag", style).y;
    // The length of the matrix's second column is the scale from text units to world units,
    // whichever way the label is turned.
    const float scale = math::Magnitude(Vec3(list.transform[1]));
    // Clip space is 2 high, so half the viewport height turns it into pixels. With a projection
    // entry of 1 and 720 pixels, one unit covers 360 pixels at depth 1 and 36 at depth 10.
    const float pixelsAtUnitDepth = pass.projection[1][1] * static_cast<float>(pass.viewport.height) / 2;
    return lineUnits * scale * pixelsAtUnitDepth / depth;
  }

  static inline std::unique_ptr<FontAtlas> font_;
  World world;
  SceneDrawListBuilder scene;
  WorldTextDrawListBuilder builder{*font_};
};

TEST_F(WorldTextDrawListBuilderTest, LabelsBehindTheCameraAreLeftOut) {
  label("Frente", {0, 1, 10});
  label("Atras", {0, 1, -10});
  label("", {0, 1, 12});  // nothing to draw
  const FrameDrawList frame = build();
  ASSERT_EQ(frame.cameras.size(), 1u);
  ASSERT_EQ(frame.cameras[0].worldCanvases.size(), 1u);
  const UiDrawList& shown = frame.cameras[0].worldCanvases[0];
  EXPECT_TRUE(shown.worldSpace);
  EXPECT_FALSE(shown.empty());
  // Tells that the one list left belongs to the label at z = 10, not to the empty one at 12.
  EXPECT_NEAR(shown.transform[3].z, 10, 1e-4f);
}

TEST_F(WorldTextDrawListBuilderTest, NearLabelsHaveTheirWorldHeightAndFarOnesStayReadable) {
  struct Case {
    float depth;
    bool keepsWorldHeight;
  };
  // At depth 4 the 0.4 units cover more than 18 pixels and stay as they are. At 400 and 2000 they
  // would cover less, so the label is enlarged to exactly 18.
  const Case cases[] = {{4, true}, {400, false}, {2000, false}};
  for (const Case& c : cases) {
    // The label of the previous case would otherwise add a second canvas and break the count
    // below.
    for (WorldText* old : world.FindObjectsOfType<WorldText>()) world.Destroy(old->gameObject());
    WorldText& l = label("Bruno", {0, 0, c.depth});
    l.height = 0.4f;
    l.minPixelHeight = 18;
    const FrameDrawList frame = build();
    ASSERT_EQ(frame.cameras[0].worldCanvases.size(), 1u) << c.depth;
    const CameraPass& pass = frame.cameras[0];
    const UiDrawList& list = pass.worldCanvases[0];
    const float pixels = LinePixels(pass, list, c.depth);
    EXPECT_GE(pixels, 18 - 1e-2f) << c.depth;
    if (c.keepsWorldHeight) {
      TextStyle style;
      style.fontSize = font_->pixelHeight();
      const float lineUnits = TextLayout(*font_).measure("Ag", style).y;
      EXPECT_NEAR(math::Magnitude(Vec3(list.transform[1])) * lineUnits, 0.4f, 1e-4f);
    } else {
      EXPECT_NEAR(pixels, 18, 1e-2f) << c.depth;
    }
  }
}

}  // namespace
}  // namespace engine
