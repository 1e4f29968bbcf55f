// The drone's HUD on the bike test scene's street bike: a finger taps the
// drone button, flies with the move stick and taps the button again, the
// way a player would.

#include <gtest/gtest.h>

#include "content/drone/DroneContent.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/city/LocalPlayerTag.h"
#include "game/common/HoldStill.h"
#include "game/onfoot/DronePrint.h"
#include "tests/game/moto/BikeScene.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using mototest::BikeScene;
using Ridcore::HoldStill;
namespace DroneContent = Ridcore::DroneContent;

struct DroneHud : ::testing::Test {
  BikeScene s;
  engine::InputDriver input{s.world()};
  int finger = 40;

  void SetUp() override {
    s.world().CreateGameObject("Tags").AddComponent<Ridcore::LocalPlayerTag>();
    DroneContent::AddToRidingScene(s.world());
    s.frames(2);
  }
  Vec2 centreOf(const char* name) {
    GameObject* object = s.world().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<engine::RectTransform>()->screenRect().center() : Vec2(0, 0);
  }
  void tap(const char* name) {
    const Vec2 at = centreOf(name);
    input.touchBegan(++finger, at);
    s.frames(1);
    input.touchEnded(finger, at);
    s.frames(2);
  }
  engine::Rigidbody& body() { return *s.bike().GetComponent<engine::Rigidbody>(); }
  GameObject& bikeControls() { return s.bike().transform().Find(Ridcore::MotoTemplates::kControlsCanvas)->gameObject(); }
  GameObject* rig() { return s.world().Find(DroneContent::kRig); }
};

}  // namespace

TEST_F(DroneHud, TheButtonFliesTheDroneOverTheFrozenBikeAndGivesTheRideBack) {
  tap(DroneContent::kButton);
  ASSERT_NE(rig(), nullptr);
  EXPECT_TRUE(HoldStill::isHeld(body(), HoldStill::kDrone));
  // Where the bike was held (it may still have been settling on its springs
  // before): it stays there while held.
  const Vec3 parkedAt = s.bike().transform().position();
  EXPECT_TRUE(body().isKinematic());
  EXPECT_FALSE(bikeControls().activeSelf());
  EXPECT_NE(s.world().Find(DroneContent::kFollowCamera), nullptr);

  // A thumb on the move stick, pushed fully forward for a second.
  engine::Transform& drone = rig()->transform();
  const Vec3 from = drone.position();
  const Vec3 ahead = drone.forward();
  const Vec2 at = centreOf("AreaMover");
  input.touchBegan(++finger, at);
  s.frames(1);
  input.touchMoved(finger, at + Vec2(0, 400));
  s.run(1);
  input.touchEnded(finger, at + Vec2(0, 400));
  s.frames(1);
  EXPECT_NEAR(engine::math::Dot(drone.position() - from, ahead), 5, 0.2f);
  EXPECT_LT(engine::math::Distance(s.bike().transform().position(), parkedAt), 0.01f);

  tap(DroneContent::kButton);
  EXPECT_EQ(rig(), nullptr);  // the drone object is off
  EXPECT_FALSE(HoldStill::isHeld(body()));
  EXPECT_FALSE(body().isKinematic());
  EXPECT_TRUE(bikeControls().activeSelf());
}
