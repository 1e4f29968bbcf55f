// Riding the quad in the city: the riding scene's stage (city, quad lot,
// cameras, HUDs, walk mode and quad ride) with a street bike of this peer's
// own parked a few metres behind the quad, played through the screen's
// controls and the keyboard.

#include <gtest/gtest.h>

#include "content/city/CityLayout.h"
#include "content/moto/MotoTemplates.h"
#include "content/onfoot/GetOffButton.h"
#include "content/onfoot/WalkInCity.h"
#include "content/quad/QuadArea.h"
#include "content/quad/QuadRideInCity.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/HoldStill.h"
#include "game/moto/QuadricyclePhysics.h"
#include "game/onfoot/QuadRide.h"
#include "tests/game/onfoot/CityWalkStage.h"

namespace {

using namespace engine;
namespace Moto = Ridcore::MotoTemplates;
using Ridcore::QuadricyclePhysics;
using Ridcore::QuadRide;

struct QuadLotStage : Ridcore::Testing::CityWalkStage {
  GameObject* bike = nullptr;
  GameObject* quad = nullptr;
  QuadRide* ride = nullptr;

  // The riding scene builds the quad's lot with the stage, ahead of the HUDs.
  QuadLotStage() : CityWalkStage([](World& w) { Ridcore::QuadArea::AddToRidingScene(w); }) {
    auto* drive = world.FindObjectOfType<QuadricyclePhysics>();
    quad = drive ? &drive->gameObject() : nullptr;
    GameObject* switcher = Ridcore::QuadRideInCity::AddToRidingScene(world);
    ride = switcher ? switcher->GetComponent<QuadRide>() : nullptr;
    // The bike 7 m behind the quad, facing the same way (+z).
    const Vec3 lot = Ridcore::CityLayout::Default().anchor(Ridcore::CityLayout::kAnchorQuadArea)->position;
    bike = world.Instantiate(Moto::kStreetBike, lot + Vec3{0, Moto::kWheelRadius, -7}, math::kIdentity);
    run(1.5);  // bike and quad settle; the HUD tags the bike the player's
  }

  Button& bikeButton() { return *Ridcore::GetOffButton::Find(world); }
  Button& quadButton() { return *ride->botao.get(); }
  std::string quadCaption() { return ride->legenda->text(); }
  QuadricyclePhysics& physics() { return *quad->GetComponent<QuadricyclePhysics>(); }
  Rigidbody& quadBody() { return *quad->GetComponent<Rigidbody>(); }
  float fromQuad() { return math::Distance(walker->transform().position(), quad->transform().position()); }
  GameObject& walkCamera() { return mode->transform().Find(Ridcore::WalkInCity::kWalkCamera)->gameObject(); }
  GameObject& quadCamera() { return *ride->objetosPilotando.front().get(); }

  // Gets off the bike and puts the walker `metres` to the quad's left.
  void walkerBesideTheQuad(float metres) {
    tap(bikeButton());
    walker->transform().setPosition(quad->transform().position() + Vec3{-metres, -0.3f, 0});
    run(0.2);
  }
};

}  // namespace

TEST(QuadRideInCity, GetOffTheBikeWalkToTheQuadRideItAndGetOff) {
  QuadLotStage s;
  ASSERT_NE(s.quad, nullptr);
  ASSERT_NE(s.ride, nullptr);
  ASSERT_NE(s.bike, nullptr);
  EXPECT_FALSE(s.physics().readsInput()) << "nobody rides it";
  EXPECT_TRUE(Ridcore::HoldStill::isHeld(s.quadBody(), Ridcore::HoldStill::kParking));
  EXPECT_FALSE(QuadLotStage::offered(s.quadButton())) << "riding the bike";

  ASSERT_TRUE(QuadLotStage::offered(s.bikeButton()));
  s.tap(s.bikeButton());
  ASSERT_TRUE(s.walker->activeInHierarchy());
  const Vec3 parked = s.bike->transform().position();
  EXPECT_FALSE(QuadLotStage::offered(s.quadButton())) << "the quad is some 7 m away";

  s.pushStick();
  ASSERT_TRUE(s.runUntil([&] { return QuadLotStage::offered(s.quadButton()); }, 10)) << "walks up to the quad";
  s.releaseStick();
  s.run(0.3);
  EXPECT_LE(s.fromQuad(), 3.0f);
  EXPECT_EQ(s.quadCaption(), "Subir no quadriciclo");

  s.tap(s.quadButton());
  ASSERT_TRUE(s.ride->pilotando());
  EXPECT_FALSE(s.walker->activeInHierarchy()) << "the walker sits on the quad";
  EXPECT_EQ(&Camera::main(s.world)->gameObject(), &s.quadCamera()) << "a camera follows the quad";
  EXPECT_FALSE(s.walkCamera().activeInHierarchy());
  EXPECT_TRUE(s.physics().readsInput());
  EXPECT_FALSE(s.quadBody().isKinematic());
  EXPECT_TRUE(QuadLotStage::offered(s.quadButton()));
  EXPECT_EQ(s.quadCaption(), "Descer do quadriciclo");
  s.run(0.2);
  EXPECT_FALSE(QuadLotStage::offered(s.bikeButton())) << "the bike stands still, but its rider is on the quad";

  const Vec3 start = s.quad->transform().position();
  s.input.keyDown(KeyCode::UpArrow);
  s.run(4);
  s.input.keyUp(KeyCode::UpArrow);
  const Vec3 drove = s.quad->transform().position() - start;
  EXPECT_GT(drove.z, 5) << "forward, the way it faces";
  EXPECT_LT(std::abs(drove.x), 1.0f);
  EXPECT_LT(math::Distance(s.bike->transform().position(), parked), 0.01f) << "the keys leave the parked bike";
  s.run(2);

  s.tap(s.quadButton());
  EXPECT_FALSE(s.ride->pilotando());
  ASSERT_TRUE(s.walker->activeInHierarchy());
  EXPECT_LT(s.fromQuad(), 2.0f) << "beside the quad";
  EXPECT_GT(s.fromQuad(), 1.0f) << "not inside it";
  EXPECT_EQ(&Camera::main(s.world)->gameObject(), &s.walkCamera());
  EXPECT_FALSE(s.quadCamera().activeInHierarchy());
  EXPECT_FALSE(s.physics().readsInput());
  EXPECT_TRUE(s.quadBody().isKinematic()) << "held still";
  EXPECT_EQ(s.quadCaption(), "Subir no quadriciclo");

  const Vec3 left = s.quad->transform().position();
  s.input.keyDown(KeyCode::UpArrow);
  s.run(1);
  s.input.keyUp(KeyCode::UpArrow);
  EXPECT_LT(math::Distance(s.quad->transform().position(), left), 0.01f) << "nobody rides it";
  s.run(0.5);
  EXPECT_NEAR(s.walker->transform().position().y, left.y - 0.37f, 0.3f) << "on the lot's ground";
}

// The fault the ride mends: with the keys the bike rides, and the quad
// standing in its lot stays where it is.
TEST(QuadRideInCity, RidingTheBikeTheKeysLeaveTheQuadAlone) {
  QuadLotStage s;
  const Vec3 quadAt = s.quad->transform().position();
  const Vec3 bikeAt = s.bike->transform().position();
  s.input.keyDown(KeyCode::UpArrow);
  s.run(2);
  EXPECT_GT(math::Distance(s.bike->transform().position(), bikeAt), 1) << "the bike rides";
  EXPECT_LT(math::Distance(s.quad->transform().position(), quadAt), 0.01f);
  EXPECT_EQ(s.quad->GetComponent<QuadricyclePhysics>()->wheelColliders[2]->motorTorque(), 0);
}

TEST(QuadRideInCity, GettingOnIsOfferedWithinReachOnly) {
  struct Case {
    float metres;
    bool offered;
  };
  for (const Case c : {Case{2.8f, true}, Case{3.2f, false}}) {
    QuadLotStage s;
    s.walkerBesideTheQuad(c.metres);
    EXPECT_EQ(QuadLotStage::offered(s.quadButton()), c.offered) << c.metres << " m";
    s.tap(s.quadButton());
    EXPECT_EQ(s.ride->pilotando(), c.offered) << "a press out of reach does nothing";
  }
}

// The quad destroyed under its rider gives the walker back; nothing is left
// pointing at it.
TEST(QuadRideInCity, AQuadDestroyedUnderItsRiderGivesTheWalkerBack) {
  QuadLotStage s;
  s.walkerBesideTheQuad(2);
  s.tap(s.quadButton());
  ASSERT_TRUE(s.ride->pilotando());
  s.world.Destroy(*s.quad);
  s.run(0.2);
  EXPECT_FALSE(s.ride->pilotando());
  EXPECT_TRUE(s.walker->activeInHierarchy());
  EXPECT_EQ(&Camera::main(s.world)->gameObject(), &s.walkCamera());
  EXPECT_FALSE(QuadLotStage::offered(s.quadButton()));
  s.walker->transform().setPosition(s.bike->transform().position() + Vec3{1.5f, 0, 0});
  s.run(0.2);
  EXPECT_TRUE(QuadLotStage::offered(s.bikeButton())) << "the bike is still there to get back on";
}

// On a phone: the on-foot move stick, still on the screen while the quad is
// ridden, drives it like the keys; walking, the same stick leaves it alone.
TEST(QuadRideInCity, TheMoveStickDrivesTheQuadOnlyWhileItIsRidden) {
  QuadLotStage s;
  s.walkerBesideTheQuad(2);
  const Vec3 standing = s.quad->transform().position();
  s.pushStick();
  s.run(1);
  s.releaseStick();
  s.run(0.2);
  EXPECT_LT(math::Distance(s.quad->transform().position(), standing), 0.01f) << "walking";

  s.walker->transform().setPosition(standing + Vec3{-2, -0.3f, 0});
  s.run(0.2);
  s.tap(s.quadButton());
  ASSERT_TRUE(s.ride->pilotando());
  s.pushStick();
  s.run(4);
  s.releaseStick();
  EXPECT_GT(s.quad->transform().position().z - standing.z, 5) << "forward on the stick";
}
