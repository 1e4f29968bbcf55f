// Getting off in the city, walking away and back, and getting on again: the
// riding scene's stage (city, cameras, HUDs and the walk mode) with a street
// bike of this peer's own, played through the screen's controls.

#include <gtest/gtest.h>

#include <functional>

#include "content/BikeHud.h"
#include "content/ChaseCamera.h"
#include "content/GameContent.h"
#include "content/city/City.h"
#include "content/hud/RidingHud.h"
#include "content/moto/MotoTemplates.h"
#include "content/onfoot/GetOffButton.h"
#include "content/onfoot/OnFootCharacter.h"
#include "content/onfoot/OnFootHud.h"
#include "content/onfoot/WalkInCity.h"
#include "content/rider/RiderModel.h"
#include "content/scenes/RidingScene.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/moto/MotoAnimController.h"
#include "game/moto/MotoRagdoll.h"
#include "game/common/Tags.h"
#include "tests/game/onfoot/CityWalkStage.h"

namespace {

using namespace engine;
namespace Moto = Ridcore::MotoTemplates;
namespace Tags = Ridcore::Tags;

// Adds one street bike to the shared city stage. The base part is built first, so the world
// already exists when the constructor puts the bike in it. The helpers shorten the checks that
// involve the bike or the get-off button.
struct CityStage : Ridcore::Testing::CityWalkStage {
  GameObject* bike = nullptr;

  CityStage() {
    bike = world.Instantiate(Moto::kStreetBike, Ridcore::RidingScene::SpawnPoints().front(), math::kIdentity);
    run(1.5);  // the bike settles; the HUD tags it the player's
  }

  // Looks the button up afresh on each call and dereferences the result, so the button must exist
  // in the world whenever this or a helper built on it is used.
  Button& button() { return *Ridcore::GetOffButton::Find(world); }
  bool offered() { return CityWalkStage::offered(button()); }
  void tapButton() { tap(button()); }
  // Reads the state in the hierarchy, so a part also counts as hidden when one of its parents is
  // off. The part must still exist under the bike, because the result of Find is dereferenced.
  bool shown(const char* part) { return bike->transform().Find(part)->gameObject().activeInHierarchy(); }
  float fromBike() { return math::Distance(walker->transform().position(), bike->transform().position()); }
};

}  // namespace

TEST(WalkInCity, TheRiderGetsOffWalksTheStreetAndGetsBackOn) {
  CityStage s;
  ASSERT_NE(s.bike, nullptr);
  auto& body = *s.bike->GetComponent<Rigidbody>();
  GameObject& walkCamera = s.mode->transform().Find(Ridcore::WalkInCity::kWalkCamera)->gameObject();
  ASSERT_TRUE(s.offered()) << "the bike stands still";
  // Pins down the starting camera, so that the later comparisons prove a real change and a real
  // return.
  ASSERT_EQ(&Camera::main(s.world)->gameObject(), s.chaseCamera);

  s.tapButton();
  ASSERT_TRUE(s.walker->activeInHierarchy());
  EXPECT_LT(s.fromBike(), 1.5f) << "the walker steps off beside the bike";
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(&Camera::main(s.world)->gameObject(), &walkCamera) << "the walking camera takes over";
  EXPECT_FALSE(s.chaseCamera->activeInHierarchy());
  EXPECT_FALSE(s.world.Find(Ridcore::BikeHud::kCanvas)) << "the steering controls go";
  for (const char* part : {Ridcore::RiderModel::kRider, Moto::kControlsCanvas, Tags::kCameraCanvasName}) {
    EXPECT_FALSE(s.shown(part)) << part << " shows only while riding";
  }
  EXPECT_TRUE(s.offered()) << "near the bike: getting back on is offered";

  const Vec3 start = s.walker->transform().position();
  s.pushStick();
  s.run(2);
  Vec3 walked = s.walker->transform().position() - start;
  // Height is dropped so that falling or climbing cannot pass for walking; the check after next
  // covers height by itself.
  walked.y = 0;
  EXPECT_GT(math::Magnitude(walked), 1.5f) << "the walker walks the street";
  EXPECT_NEAR(s.walker->transform().position().y, start.y, 0.3f) << "on the city's ground";
  // The stick is still pushed from before, so the walker keeps going until it is more than 5.2 m
  // from the bike. It has 10 s to get there.
  ASSERT_TRUE(s.runUntil([&] { return s.fromBike() > 5.2f; }, 10));
  s.run(0.1);
  EXPECT_FALSE(s.offered()) << "too far from the bike";
  s.releaseStick();
  s.run(0.5);

  // Setting the walker down 1.5 m to the side of the bike saves steering it back, and puts it well
  // inside the distance at which the offer had gone.
  s.walker->transform().setPosition(s.bike->transform().position() + Vec3{1.5f, 0, 0});
  s.run(0.2);
  ASSERT_TRUE(s.offered());
  s.tapButton();
  EXPECT_FALSE(s.walker->activeInHierarchy());
  EXPECT_FALSE(body.isKinematic());
  EXPECT_EQ(&Camera::main(s.world)->gameObject(), s.chaseCamera);
  for (const char* part : {Ridcore::RiderModel::kRider, Moto::kControlsCanvas, Tags::kCameraCanvasName}) {
    EXPECT_TRUE(s.shown(part)) << part;
  }
  EXPECT_TRUE(s.world.Find(Ridcore::BikeHud::kCanvas));
}

TEST(WalkInCity, AFallenRiderIsNotOfferedToGetOff) {
  CityStage s;
  ASSERT_TRUE(s.offered());
  // The flag is set by hand instead of crashing the bike, so nothing but the fallen state differs
  // from the moment when getting off was offered.
  s.bike->GetComponent<Ridcore::MotoRagdoll>()->dislodged.setValue(true);
  s.run(0.5);
  // Rules out speed as the reason: the bike is slower than 1 m/s, so the missing offer comes from
  // the fall.
  ASSERT_LT(math::Magnitude(s.bike->GetComponent<Rigidbody>()->velocity()), 1) << "lying still";
  EXPECT_FALSE(s.offered()) << "the respawn button is up instead";
  s.bike->GetComponentInChildren<Ridcore::MotoAnimController>(true)->Respawn();
  s.run(0.5);
  EXPECT_TRUE(s.offered());
}
