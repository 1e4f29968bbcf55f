// The walkers' scene on a 1280 x 720 screen, played by a player's thumbs
// and keys: the touch walker walks on the left thumb, the button hands over
// to the keyboard walker, and a drag in the small view orbits the fountain.

#include <gtest/gtest.h>

#include "content/walkers/WalkersScene.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "game/onfoot/CameraRotation.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace WalkersScene = Ridcore::WalkersScene;
namespace math = engine::math;

struct Square : ::testing::Test {
  engine::World world;
  engine::InputDriver input{world};

  void SetUp() override {
    input.setScreenSize(1280, 720);
    world.scenes().registerScene(WalkersScene::kBuildIndex, WalkersScene::kName, WalkersScene::Build);
    world.scenes().LoadScene(WalkersScene::kBuildIndex);
    run(1);  // load and settle on the ground
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.step(1.0 / 60);
  }
  Vec3 at(const char* walker) { return world.Find(walker)->transform().position(); }
  Vec2 centreOf(const char* name) {
    return world.Find(name)->GetComponent<engine::RectTransform>()->screenRect().center();
  }
  void drag(int finger, Vec2 from, Vec2 to, double seconds) {
    input.touchBegan(finger, from);
    run(1.0 / 60);
    input.touchMoved(finger, to);
    run(seconds);
    input.touchEnded(finger, to);
    run(1.0 / 60);
  }
};

}  // namespace

TEST_F(Square, TheLeftThumbWalksTheTouchWalkerTowardTheFountain) {
  const Vec3 start = at(WalkersScene::kTouchWalker);
  drag(1, {300, 250}, {300, 400}, 0.5);  // pushed fully forward for half a second
  const Vec3 moved = at(WalkersScene::kTouchWalker) - start;
  EXPECT_NEAR(moved.z, 5, 0.3f);
  EXPECT_NEAR(moved.x, 0, 0.05f);
}

TEST_F(Square, TheButtonHandsOverToTheKeyboardWalker) {
  const Vec2 button = centreOf(WalkersScene::kSwitchButton);
  input.touchBegan(1, button);
  run(1.0 / 60);
  input.touchEnded(1, button);
  run(0.1);
  ASSERT_EQ(world.Find(WalkersScene::kTouchWalker), nullptr);
  const Vec3 start = at(WalkersScene::kKeyboardWalker);
  input.keyDown(engine::KeyCode::W);
  run(1.5);
  input.keyUp(engine::KeyCode::W);
  EXPECT_GT(at(WalkersScene::kKeyboardWalker).z - start.z, 5);
}

TEST_F(Square, ADragInTheSmallViewOrbitsTheFountain) {
  GameObject* view = world.Find(WalkersScene::kOrbitCamera);
  auto* orbit = world.Find(WalkersScene::kOrbitPanel)->GetComponent<Ridcore::CameraRotation>();
  const float yaw = orbit->yaw();
  const Vec3 centre = orbit->target->position();
  const Vec2 inside = centreOf(WalkersScene::kOrbitPanel);
  input.touchBegan(2, inside);
  run(1.0 / 60);
  input.touchMoved(2, inside + Vec2(75, 0));  // 90 degrees round
  run(2);
  EXPECT_NEAR(orbit->yaw(), yaw + 90, 1e-3f);
  EXPECT_NEAR(math::Distance(view->transform().position(), centre), orbit->distance, 0.01f);
  EXPECT_NEAR(math::DeltaAngle(yaw + 90, view->transform().eulerAngles().y), 0, 0.1f);
  // The walker stayed where it was: the finger was on the view, not the walker's pads.
  EXPECT_LT(math::Distance(at(WalkersScene::kTouchWalker) * Vec3(1, 0, 1), WalkersScene::kTouchStart), 0.01f);
  input.touchEnded(2, inside + Vec2(75, 0));
  run(0.1);
}
