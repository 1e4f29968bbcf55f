// The touch-drag orbit camera on an 800 x 600 screen: its touch panel is the
// left half of an overlay canvas; fingers are injected through the input
// driver and land on the panel through the event system.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/onfoot/CameraRotation.h"

using namespace engine;
using Ridcore::CameraRotation;
namespace math = engine::math;

namespace {

constexpr double kFrame = 1.0 / 60;
const Vec2 kInside{200, 300};
const Vec3 kCentre{3, 1, -2};

// The stage: the panel, a camera the orbit moves (pitched `startPitch` at
// the start, 5 m behind the centre), a main camera it must leave alone.
struct OrbitStage {
  World world;
  InputDriver input{world};
  CameraRotation* orbit = nullptr;
  Transform* camera = nullptr;
  Transform* mainCamera = nullptr;

  explicit OrbitStage(float startPitch = 0) {
    world.system<EventSystem>();
    input.setScreenSize(800, 600);
    Transform& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>().transform();
    RectTransform& panel = RectTransform::Create(world, "Painel", &canvas);
    panel.setAnchors({0, 0}, {0.5f, 1});
    panel.setSizeDelta({0, 0});
    panel.setAnchoredPosition({0, 0});
    panel.gameObject().AddComponent<Image>().setColor({1, 1, 1, 0});

    GameObject& main = world.CreateGameObject("Main Camera");
    main.setTag(Camera::kMainCameraTag);
    main.AddComponent<Camera>();
    main.transform().setPosition({50, 50, 50});
    mainCamera = &main.transform();

    GameObject& view = world.CreateGameObject("Camera Orbita");
    view.AddComponent<Camera>();
    view.transform().SetPositionAndRotation(kCentre + Vec3(0, 0, -5), math::Euler(startPitch, 0, 0));
    camera = &view.transform();
    GameObject& target = world.CreateGameObject("Centro");
    target.transform().setPosition(kCentre);

    orbit = &panel.gameObject().AddComponent<CameraRotation>();
    orbit->target.reset(&target.transform());
    orbit->touchPanel.reset(&panel);
    orbit->camera.reset(camera);
    frames(1);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) world.step(kFrame);
  }
  void press(Vec2 at) {
    input.touchBegan(1, at);
    frames(1);
  }
  void moveTo(Vec2 at) {
    input.touchMoved(1, at);
    frames(1);
  }
  void lift(Vec2 at) {
    input.touchEnded(1, at);
    frames(1);
  }
  // Where the orbit puts the camera for its present angles.
  Vec3 orbitPlace() const {
    return kCentre + math::Rotate(math::Euler(orbit->pitch(), orbit->yaw(), 0), {0, 0, -5});
  }
};

struct Orbit : ::testing::Test, OrbitStage {};

}  // namespace

TEST_F(Orbit, ADragInsideThePanelOrbitsTheGivenCameraAroundTheTarget) {
  press(kInside);
  EXPECT_TRUE(orbit->isTouching());
  moveTo(kInside + Vec2(50, -25));  // 50 px right: +60 degrees of yaw; 25 px down: +30 of pitch
  EXPECT_NEAR(orbit->yaw(), 60, 1e-3f);
  EXPECT_NEAR(orbit->pitch(), 30, 1e-3f);
  frames(120);  // held still: the camera eases onto the orbit
  EXPECT_LT(math::Distance(camera->position(), orbitPlace()), 1e-3f);
  EXPECT_NEAR(math::Distance(camera->position(), kCentre), 5, 1e-3f);
  EXPECT_LT(math::Angle(camera->rotation(), math::Euler(30, 60, 0)), 0.05f);
  EXPECT_TRUE(math::ApproxEqual(mainCamera->position(), Vec3(50, 50, 50)));
  lift(kInside);
  EXPECT_FALSE(orbit->isTouching());
}

TEST_F(Orbit, SamplesOutsideThePanelAreIgnoredAndTheNextInsideIsMeasuredFromTheLastInside) {
  press(kInside);
  moveTo(kInside + Vec2(10, 0));
  EXPECT_NEAR(orbit->yaw(), 12, 1e-3f);
  moveTo({600, 300});  // right half: outside the panel
  moveTo({700, 100});
  EXPECT_NEAR(orbit->yaw(), 12, 1e-3f);
  EXPECT_NEAR(orbit->pitch(), 0, 1e-3f);
  moveTo(kInside + Vec2(15, 0));  // 5 px on from the last inside sample
  EXPECT_NEAR(orbit->yaw(), 18, 1e-3f);
}

TEST_F(Orbit, PitchStartsSignedAndStopsAtEightyEitherWay) {
  struct Case {
    float startPitch;  // the camera's own pitch when the orbit starts
    float dragUp;      // pixels
    float pitch;
  } cases[] = {
      {-10, 0, -10},     // pitched up (read back as 350): stays, no snap to +80
      {-10, 250, -80},
      {20, -250, 80},
      {20, 10, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startPitch);
    SCOPED_TRACE(c.dragUp);
    OrbitStage stage(c.startPitch);
    EXPECT_NEAR(stage.orbit->pitch(), c.startPitch, 1e-3f);
    stage.press(kInside);
    stage.moveTo(kInside + Vec2(1, c.dragUp));
    EXPECT_NEAR(stage.orbit->pitch(), c.pitch, 1e-3f);
  }
}

TEST_F(Orbit, WithNoPressHeldTheCameraStaysEvenMidEasing) {
  press(kInside);
  moveTo(kInside + Vec2(100, 0));
  frames(3);  // part of the way round
  lift(kInside + Vec2(100, 0));
  const Vec3 stopped = camera->position();
  const Quat facing = camera->rotation();
  EXPECT_GT(math::Distance(stopped, orbitPlace()), 0.1f);
  frames(60);
  EXPECT_TRUE(math::ApproxEqual(camera->position(), stopped));
  EXPECT_LT(math::Angle(camera->rotation(), facing), 1e-3f);
  // A finger on the screen but not on the panel's element moves nothing either.
  input.touchBegan(2, {600, 300});
  frames(1);
  input.touchMoved(2, {650, 300});
  frames(30);
  EXPECT_TRUE(math::ApproxEqual(camera->position(), stopped));
}
