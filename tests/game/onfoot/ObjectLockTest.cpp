// The mirror-style switch on the bike test ground: while its controller
// object is up it hides its objects and locks the bike; afterwards it gives
// back exactly what it took. Its tagged objects hide as they appear and its
// button shows them together.

#include <gtest/gtest.h>

#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/common/GameScripts.h"
#include "game/common/HoldStill.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/onfoot/ActivateDeactivateObjects.h"
#include "game/onfoot/ParkedBike.h"
#include "tests/game/moto/BikeScene.h"

namespace {

using namespace engine;
using Ridcore::HoldStill;

constexpr const char* kBikeTag = "Moto";
constexpr const char* kHintTag = "Dica";

// Members initialise in declaration order, so the scene must stay first: the world, the bike and
// the created objects all come from it. The panel is left active, so the lock engages once a test
// runs frames; any different starting state has to be set before that.
struct LockStage {
  mototest::BikeScene scene;
  World& world = scene.world();
  Ridcore::ControladorDaMoto& controller = scene.bike();
  GameObject& bike = controller.gameObject();
  GameObject& panel = world.CreateGameObject("Painel Aberto");
  GameObject& shownObject = world.CreateGameObject("Velocimetro");
  GameObject& hiddenObject = world.CreateGameObject("Mapa Fechado");
  Canvas& hud = Ridcore::FrontDoorUi::MakeCanvas(world, "HUD");
  Button& button = Ridcore::FrontDoorUi::MakeButton(world, "Dicas", hud.transform(), {}, "Dicas");
  Ridcore::ActivateDeactivateObjects& lock =
      world.CreateGameObject("Trava").AddComponent<Ridcore::ActivateDeactivateObjects>();

  LockStage() {
    bike.setTag(kBikeTag);
    // Off before the lock first runs, so a test can tell an object the lock hid from one that was
    // already hidden.
    hiddenObject.SetActive(false);
    lock.controllerObject.reset(&panel);
    lock.objectsToToggle = {Handle<GameObject>(&shownObject), Handle<GameObject>(&hiddenObject)};
    lock.objectTags = {kHintTag};
    lock.motoTags = {kBikeTag};
    lock.toggleButton.reset(&button);
  }
  Rigidbody& body() { return *controller.rb; }
  Rigidbody& frontWheel() { return *controller.fWheelRb; }
  Rigidbody& rearWheel() { return *controller.rWheelRb; }
};

}  // namespace

TEST(ObjectLock, TheLockFollowsTheControllerAndGivesBackEachPriorState) {
  LockStage s;
  // Kinematic by design, and switched off by something else, before the lock.
  s.frontWheel().setIsKinematic(true);
  // Done before the first frame. Any later, the lock would already have switched the script off
  // and there would be no separate prior state to give back.
  s.controller.GetComponent<Ridcore::ControladorCelular>()->setEnabled(false);
  s.scene.frames(2);

  EXPECT_FALSE(s.shownObject.activeSelf());
  for (Rigidbody* body : {&s.body(), &s.frontWheel(), &s.rearWheel()}) {
    EXPECT_TRUE(body->isKinematic());
    // The front wheel was kinematic beforehand, so for it only the hold under kLock shows that the
    // lock took it too.
    EXPECT_TRUE(HoldStill::isHeld(*body, HoldStill::kLock)) << body->gameObject().name();
  }
  for (Behaviour* script : Ridcore::GameScriptsOn(s.bike)) EXPECT_FALSE(script->enabled());
  EXPECT_TRUE(s.bike.GetComponent<BoxCollider>()->enabled());

  s.panel.SetActive(false);
  s.scene.frames(1);
  EXPECT_TRUE(s.shownObject.activeSelf());
  EXPECT_FALSE(s.hiddenObject.activeSelf()) << "hidden for another reason: left hidden";
  EXPECT_FALSE(s.body().isKinematic());
  EXPECT_FALSE(s.rearWheel().isKinematic());
  EXPECT_TRUE(s.frontWheel().isKinematic()) << "kinematic by design stays kinematic";
  EXPECT_TRUE(s.controller.enabled());
  EXPECT_FALSE(s.controller.GetComponent<Ridcore::ControladorCelular>()->enabled()) << "off before, off after";

  s.panel.SetActive(true);
  s.scene.frames(1);
  EXPECT_TRUE(s.body().isKinematic()) << "locked again";
  // No frame runs between this call and the checks, so disabling the lock has to release the
  // bodies and show the objects by itself, whereas the panel changes above are given a frame.
  s.lock.setEnabled(false);
  EXPECT_FALSE(s.body().isKinematic()) << "a switched-off lock holds nothing";
  EXPECT_TRUE(s.shownObject.activeSelf());
}

TEST(ObjectLock, ABikeTaggedLaterIsLockedAtOnceWhileTheControllerIsUp) {
  LockStage s;
  s.bike.setTag("");
  s.scene.frames(2);
  EXPECT_FALSE(s.body().isKinematic());
  // The panel has been active since the start, so the tag alone must bring on the lock within one
  // frame, without the controller object being switched again.
  s.bike.setTag(kBikeTag);
  s.scene.frames(1);
  EXPECT_EQ(s.lock.motoToLock.get(), &s.bike);
  EXPECT_TRUE(s.body().isKinematic());
}

TEST(ObjectLock, TaggedObjectsHideOnTheirFirstFrameAndTheButtonShowsThemTogether) {
  LockStage s;
  GameObject& early = s.world.CreateGameObject("Dica 1");
  early.setTag(kHintTag);
  s.scene.frames(2);
  EXPECT_FALSE(early.activeSelf());
  // Created after the lock has already run, so a single tag search at the start would miss it.
  GameObject& late = s.world.CreateGameObject("Dica 2");
  late.setTag(kHintTag);
  s.scene.frames(1);
  EXPECT_FALSE(late.activeSelf()) << "hidden on the frame it is first found";
  // Both objects start hidden: the first click shows the pair, the second hides it again. No frame
  // runs in between, so the click itself must switch them.
  for (const bool shown : {true, false}) {
    s.button.onClick().Invoke();
    EXPECT_EQ(early.activeSelf(), shown);
    EXPECT_EQ(late.activeSelf(), shown);
  }
}

TEST(ObjectLock, ParkingAndTheLockLetGoInEitherOrder) {
  // Each order gets a fresh stage. kLock and kParking are separate holds on the same bike, and its
  // earlier state may return only when neither is left.
  for (const bool lockLetsGoFirst : {true, false}) {
    SCOPED_TRACE(lockLetsGoFirst ? "the lock lets go first" : "parking lets go first");
    LockStage s;
    s.scene.frames(2);  // locked
    Ridcore::ParkedBike parking(HoldStill::kParking);
    parking.park(s.bike);
    auto letGo = [&](bool lock) {
      if (lock) {
        s.panel.SetActive(false);
        s.scene.frames(1);
      } else {
        parking.restore();
      }
    };
    letGo(lockLetsGoFirst);
    EXPECT_TRUE(s.body().isKinematic()) << "the other still holds the bike";
    EXPECT_FALSE(s.controller.enabled()) << "and keeps its controller off";
    // The negated flag picks the holder that has not let go yet: when the lock went first, this
    // call runs parking.restore().
    letGo(!lockLetsGoFirst);
    EXPECT_FALSE(s.body().isKinematic());
    EXPECT_TRUE(s.controller.enabled()) << "on again once both let go";
  }
}
