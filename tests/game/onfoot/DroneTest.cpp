// The photo drone on a small stage: two floating joysticks on an 800 x 600
// overlay canvas played with injected touches, the drone camera, a ground,
// the player's bike (a body tagged "Player") and a few tagged HUD objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/common/HoldStill.h"
#include "game/onfoot/CameraDroneFollow.h"
#include "game/onfoot/DronePrint.h"

using namespace engine;
using Ridcore::DronePrint;
using Ridcore::HoldStill;
namespace math = engine::math;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kStickSize = 200;  // radius 100 px: a full deflection is 100 px
const Vec2 kMoveStick{200, 200};   // inside the left half's area
const Vec2 kViewStick{600, 200};   // inside the right half's area
const Vec3 kBikeAt{10, 0.5f, 20};
const char* kHidden = "EscondidoNoDrone";

struct Drone : ::testing::Test {
  World world;
  // The driver is built on `world`, so it has to be declared after it. The pointers below are
  // filled in by SetUp.
  InputDriver input{world};
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  GameObject* rig = nullptr;
  DronePrint* drone = nullptr;
  Camera* camera = nullptr;
  GameObject* bike = nullptr;
  Rigidbody* body = nullptr;

  void SetUp() override {
    world.log().addSink(log);
    world.system<EventSystem>();
    input.setScreenSize(800, 600);
    GameObject& ground = world.CreateGameObject("Chao");
    // Half the box's height below zero puts the ground's top at y = 0; the bike, one unit tall and
    // centred at 0.5, rests on it.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({200, 1, 200});

    Transform& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>().transform();
    // Builds a joystick in a part of the canvas. With a zero size delta the area is exactly the
    // span of its anchors, so (0, 0) to (0.5, 1) is the left 400 pixels, where kMoveStick lies.
    auto half = [&](const char* name, Vec2 min, Vec2 max) -> FloatingJoystick& {
      RectTransform& area = RectTransform::Create(world, name, &canvas);
      area.setAnchors(min, max);
      area.setSizeDelta({0, 0});
      area.setAnchoredPosition({0, 0});
      return FloatingJoystick::Create(world, area.transform(), kStickSize);
    };
    FloatingJoystick& move = half("Mover", {0, 0}, {0.5f, 1});
    FloatingJoystick& look = half("Olhar", {0.5f, 0}, {1, 1});

    bike = &world.CreateGameObject("Moto");
    bike->setTag("Player");
    bike->transform().setPosition(kBikeAt);
    bike->AddComponent<BoxCollider>().setSize({0.6f, 1, 2});
    body = &bike->AddComponent<Rigidbody>();

    rig = &world.CreateGameObject("Drone");
    camera = &rig->AddComponent<Camera>();
    drone = &rig->AddComponent<DronePrint>();
    drone->movementJoystick.reset(&move);
    drone->viewJoystick.reset(&look);
    drone->droneCamera.reset(camera);
    drone->playerTags = {"Player"};
    drone->tagsToDisable = {kHidden};
    // Switched off before the first frame, so that a test can still change tags, the player or the
    // slider before the drone runs its first frame.
    rig->SetActive(false);
    frames(1);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) world.step(kFrame);
  }
  // The extra frame lets the drone do its per-frame work before a test looks at the result;
  // switchOff() does the same.
  void switchOn() {
    rig->SetActive(true);
    frames(1);
  }
  void switchOff() {
    rig->SetActive(false);
    frames(1);
  }
  GameObject& hudObject(const std::string& name) {
    GameObject& object = world.CreateGameObject(name);
    object.setTag(kHidden);
    return object;
  }
  // A finger on the stick at `centre`, moved to the deflection, held for
  // `seconds` of deflected frames, then lifted.
  void holdStick(int finger, Vec2 centre, Vec2 deflection, double seconds) {
    input.touchBegan(finger, centre);
    frames(1);
    // The frame between press and move lets the stick register the press at its centre. A
    // deflection of length 1 becomes 100 px, the stick's full radius.
    input.touchMoved(finger, centre + deflection * (kStickSize / 2));
    // Adding 0.5 rounds to the nearest frame, so 1 s is 60 frames even if the division lands just
    // under 60. The count matters: one frame more at 5 units per second is 0.083, beyond the
    // flight test's tolerance of 0.02.
    frames(static_cast<int>(seconds / kFrame + 0.5));
    input.touchEnded(finger, centre + deflection * (kStickSize / 2));
    frames(1);
  }
};

}  // namespace

TEST_F(Drone, SwitchingOnStartsBesideTheFrozenPlayerAndOffGivesItsPriorStateBack) {
  struct Case {
    const char* name;
    bool kinematicBefore;
    bool parked;  // another reason holds the bike too
  } cases[] = {{"dynamic", false, false}, {"already kinematic", true, false}, {"parked", false, true}};
  // Summed over the cases, because the log is cleared at the end of each one.
  size_t searches = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The drone has to restore what it found and not simply make the body dynamic: a body that was
    // kinematic stays so, and one that is also held for parking stays held until that reason is
    // released too.
    body->setIsKinematic(c.kinematicBefore);
    if (c.parked) HoldStill::hold(*body, HoldStill::kParking);

    switchOn();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(HoldStill::isHeld(*body, HoldStill::kDrone));
    // The start is 5 above and 10 behind the bike, looking back along that same offset, which is
    // why the expected forward is (0, -5, 10) normalised.
    EXPECT_TRUE(math::ApproxEqual(camera->transform().position(), kBikeAt + Vec3(0, 5, -10)));
    EXPECT_GT(math::Dot(camera->transform().forward(), math::Normalized(Vec3(0, -5, 10))), 0.9999f);
    EXPECT_TRUE(log->contains("Rigidbody do player travado."));
    searches += log->count("Player encontrado: Moto com a tag: Player");

    switchOff();
    EXPECT_FALSE(HoldStill::isHeld(*body, HoldStill::kDrone));
    EXPECT_EQ(body->isKinematic(), c.kinematicBefore || c.parked);
    EXPECT_EQ(HoldStill::isHeld(*body, HoldStill::kParking), c.parked);
    EXPECT_TRUE(log->contains("Rigidbody do player destravado."));
    // Parking is released before the flag is cleared, so the next case starts with no hold left on
    // the body.
    if (c.parked) HoldStill::release(*body, HoldStill::kParking);
    body->setIsKinematic(false);
    log->clear();
  }
  // Searched once; later switch-ons start from the remembered player.
  EXPECT_EQ(searches, 1u);
}

// The expected values give the speeds: 5 units per second along the move stick, 3 for the vertical
// buttons and 70 degrees per second of turn. Up and down pressed together cancel out.
TEST_F(Drone, TheSticksAndHoldButtonsFlyItAroundTheFrozenPlayer) {
  struct Case {
    const char* name;
    Vec2 move, view;
    bool up, down;
    Vec3 displacement;  // in the drone's frame at the start, after 1 s
    float yawTurn;
  } cases[] = {
      {"forward", {0, 1}, {0, 0}, false, false, {0, 0, 5}, 0},
      {"strafe left", {-1, 0}, {0, 0}, false, false, {-5, 0, 0}, 0},
      {"turn right", {0, 0}, {1, 0}, false, false, {0, 0, 0}, 70},
      {"up", {0, 0}, {0, 0}, true, false, {0, 3, 0}, 0},
      {"up and down together", {0, 0}, {0, 0}, true, true, {0, 0, 0}, 0},
  };
  switchOn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& view = camera->transform();
    // Each case starts from the same pose, high above ground and bike. With no rotation the
    // drone's own axes are the world's, so the displacement can be added directly to the position.
    view.SetPositionAndRotation({0, 10, 0}, math::kIdentity);
    if (c.up) drone->StartMovingUp();
    if (c.down) drone->StartMovingDown();
    const Vec3 before = view.position();
    if (c.move != Vec2(0, 0)) holdStick(1, kMoveStick, c.move, 1.0);
    if (c.view != Vec2(0, 0)) holdStick(2, kViewStick, c.view, 1.0);
    // The buttons have no finger to hold them down; the flag set above lasts until the Stop calls,
    // and 60 frames at 3 units per second climb 3.
    if (c.up || c.down) frames(60);
    // Both are stopped whatever the case pressed, so that no climb carries over into the next one.
    drone->StopMovingUp();
    drone->StopMovingDown();
    EXPECT_NEAR(math::Distance(view.position(), before + c.displacement), 0, 0.02f);
    EXPECT_NEAR(math::DeltaAngle(0, view.eulerAngles().y), c.yawTurn, 0.1f);
    EXPECT_NEAR(math::SignedAngle180(view.eulerAngles().z), 0, 1e-3f);
  }
  // The bike never moved while the drone flew.
  EXPECT_LT(math::Distance(bike->transform().position(), kBikeAt), 1e-3f);
}

TEST_F(Drone, TurningAPitchedDroneKeepsItsRollAtZero) {
  switchOn();
  camera->transform().SetPositionAndRotation({0, 10, 0}, math::Euler(35, 0, 0));
  // The deflection has length 1, so it is a full push that turns and pitches at once. Turning a
  // pitched view about its own up axis would build up roll, which the check on z would catch.
  holdStick(2, kViewStick, {0.8f, 0.6f}, 1.5);
  const Vec3 angles = camera->transform().eulerAngles();
  EXPECT_NEAR(math::SignedAngle180(angles.z), 0, 1e-3f);
  EXPECT_LT(math::SignedAngle180(angles.x), 35);  // pushing the stick up pitched the view up
  EXPECT_GT(math::DeltaAngle(0, angles.y), 0);
}

TEST_F(Drone, SwitchingOffShowsExactlyTheObjectsTheDroneHid) {
  GameObject& a = hudObject("Painel A");
  GameObject& b = hudObject("Painel B");
  GameObject& hiddenBefore = hudObject("Ja escondido");
  // Hidden before the drone comes on, so it is not the drone's to show again: the list of
  // deactivated objects has two entries, not three.
  hiddenBefore.SetActive(false);
  switchOn();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(log->contains("Objeto desativado: Painel A"));
  EXPECT_TRUE(log->contains("Objeto desativado: Painel B"));
  ASSERT_EQ(drone->deactivatedObjects().size(), 2u);

  // Meanwhile someone else hides another object of the tag, and one of the
  // drone's own is destroyed.
  GameObject& hiddenMeanwhile = hudObject("Escondido depois");
  hiddenMeanwhile.SetActive(false);
  world.Destroy(b);
  // A frame for the destruction to take effect, so that the drone meets a dead entry in its list
  // when it switches off.
  frames(1);

  switchOff();
  EXPECT_TRUE(a.activeSelf());
  EXPECT_FALSE(hiddenBefore.activeSelf());
  EXPECT_FALSE(hiddenMeanwhile.activeSelf());
  // Counts by the common start of the message: one reactivation in all, so neither the destroyed
  // panel nor the two hidden by others was touched.
  EXPECT_EQ(log->count("Objeto reativado: "), 1u);
  EXPECT_TRUE(log->contains("Objeto reativado: Painel A"));
  EXPECT_TRUE(drone->deactivatedObjects().empty());

  // Each switch-on hides anew.
  switchOn();
  EXPECT_FALSE(a.activeSelf());
}

TEST_F(Drone, ThePlayerIsTheLocallySimulatedBikeNeverAnotherPeersCopy) {
  bike->setTag("Untagged");
  // Another peer's copy, created first, carries the tag too.
  GameObject& network = world.CreateGameObject("Rede");
  auto& manager = network.AddComponent<NetworkManager>();
  GameObject& remote = world.CreateGameObject("Copia");
  remote.setTag("Player");
  auto& remoteBody = remote.AddComponent<Rigidbody>();
  remote.AddComponent<NetworkObject>().beginSpawn(manager, 7, 3, true, true);
  // The bike gets the tag back after the copy has had its own, so being tagged first cannot be
  // what favours it. It carries no NetworkObject and still counts as simulated here.
  bike->setTag("Player");

  switchOn();
  EXPECT_EQ(drone->player.get(), bike);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(remoteBody.isKinematic());
  EXPECT_TRUE(log->contains("Player encontrado: Moto com a tag: Player"));
}

TEST_F(Drone, ASwitchOnAfterThePlayerDiedFindsItsSuccessor) {
  switchOn();
  switchOff();
  // The drone remembers its player between switch-ons, so this leaves it with a reference to an
  // object that is gone, and it has to search again.
  world.Destroy(*bike);
  frames(1);
  GameObject& respawned = world.CreateGameObject("Moto nova");
  respawned.setTag("Player");
  respawned.transform().setPosition({-30, 0.5f, 5});
  auto& newBody = respawned.AddComponent<Rigidbody>();

  switchOn();
  EXPECT_EQ(drone->player.get(), &respawned);
  EXPECT_TRUE(newBody.isKinematic());
  // The usual start offset applied to the new bike: (-30, 0.5, 5) + (0, 5, -10) = (-30, 5.5, -5).
  EXPECT_TRUE(math::ApproxEqual(camera->transform().position(), Vec3(-30, 5.5f, -5)));
}

TEST_F(Drone, WithoutAPlayerItWarnsAndStillFlies) {
  bike->setTag("Untagged");
  GameObject& panel = hudObject("Painel");
  // With no player to start beside, the camera keeps this pose. One second forward at 5 units per
  // second then takes z from 3 to 8.
  camera->transform().SetPositionAndRotation({1, 2, 3}, math::kIdentity);
  switchOn();
  EXPECT_TRUE(log->contains("Nenhum player foi encontrado com as tags fornecidas.", LogLevel::Warning));
  // The objects to hide are left showing when no player was found, and the untagged bike is not
  // frozen.
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(body->isKinematic());
  holdStick(1, kMoveStick, {0, 1}, 1.0);
  EXPECT_NEAR(camera->transform().position().z, 8, 0.02f);
}

TEST_F(Drone, APlayerWithoutABodyIsWarnedAboutOnEverySwitchOn) {
  bike->setTag("Untagged");
  GameObject& walker = world.CreateGameObject("Pedestre");
  walker.setTag("Player");
  switchOn();
  switchOff();
  switchOn();
  EXPECT_EQ(log->count("O player não possui um Rigidbody para ser travado."), 2u);
  // Nothing was locked, so switching off must not report an unlock.
  EXPECT_EQ(log->count("Rigidbody do player destravado."), 0u);
}

TEST_F(Drone, TheFovSliderStartsAtTheCamerasViewAndChangesItLive) {
  GameObject& holder = world.CreateGameObject("Campo");
  RectTransform::Require(holder);
  auto& slider = holder.AddComponent<Slider>();
  slider.setMinValue(20);
  slider.setMaxValue(100);
  // Inside the slider's range of 20 to 100, so the value is not clamped when the slider takes it
  // over.
  camera->fieldOfView = 48;
  drone->fovSlider.reset(&slider);
  switchOn();
  EXPECT_FLOAT_EQ(slider.value(), 48);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 48);
  // No frame is stepped before the check: the new value has to reach the camera within this very
  // call.
  slider.setValue(85);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 85);
}

// ---------------------------------------------------------------- follow camera

TEST(CameraDroneFollow, TrailsInTheTargetsFrameNeverBelowTheMinimumHeight) {
  // Turned by 90 degrees, the target's forward is +x, so the offset (0, 1, -3) becomes (-3, 1, 0)
  // and (5, 2, 5) leads to (2, 3, 5). In the second case the height would be -4 and is raised to
  // the minimum of 1.
  struct Case {
    const char* name;
    Vec3 targetAt;
    float targetYaw;
    Vec3 offset;
    Vec3 settles;
  } cases[] = {
      {"behind and above, turned", {5, 2, 5}, 90, {0, 1, -3}, {2, 3, 5}},
      {"target below the floor", {0, -4, 0}, 0, {0, 0, -2}, {0, 1, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject& target = world.CreateGameObject("Alvo");
    target.transform().SetPositionAndRotation(c.targetAt, math::Euler(0, c.targetYaw, 0));
    auto& follow = world.CreateGameObject("Camera").AddComponent<Ridcore::CameraDroneFollow>();
    follow.target.reset(&target.transform());
    follow.offset = c.offset;
    // Checked before any step, so a wrong goal shows up apart from a wrong approach to it.
    EXPECT_TRUE(math::ApproxEqual(follow.wantedPosition(target.transform()), c.settles));
    world.step(kFrame);
    // One frame moves it a twelfth of the way (5 per second).
    EXPECT_NEAR(math::Distance(follow.transform().position(), c.settles), math::Magnitude(c.settles) * (1 - 5 * kFrame),
                1e-3f);
    // Each frame leaves 11/12 of the distance, so after three more seconds well under a thousandth
    // of a unit remains. The camera began at the origin, which is why the first distance is the
    // length of `settles`.
    for (int i = 0; i < 180; ++i) world.step(kFrame);
    EXPECT_NEAR(math::Distance(follow.transform().position(), c.settles), 0, 1e-3f);
    EXPECT_LT(math::Angle(follow.transform().rotation(), target.transform().rotation()), 0.01f);
  }
}

TEST_F(Drone, APresetPlayerIsFrozenAndItsObjectsHiddenOnceOnTheFirstSwitchOn) {
  hudObject("Painel");
  // With no tags a search could find nobody, so the freeze has to come from the player set by
  // hand. Counts of exactly 1 guard against the first switch-on doing its work twice.
  drone->playerTags.clear();
  drone->player.reset(bike);
  switchOn();
  EXPECT_EQ(log->count("Rigidbody do player travado."), 1u);
  EXPECT_EQ(log->count("Objeto desativado: Painel"), 1u);
  EXPECT_FALSE(log->contains("Nenhum player foi encontrado"));
  switchOff();
  EXPECT_FALSE(body->isKinematic());
}

TEST_F(Drone, AHoldButtonStillPressedAtSwitchOffDoesNotLiftTheNextFlight) {
  switchOn();
  drone->StartMovingUp();  // its release never comes: the controls are hidden with the drone
  frames(10);
  switchOff();
  switchOn();
  camera->transform().SetPositionAndRotation({0, 10, 0}, math::kIdentity);
  // Were the button still counted as held, 30 frames at 3 units per second would lift the drone by
  // 1.5, to 11.5.
  frames(30);
  EXPECT_NEAR(camera->transform().position().y, 10, 1e-4f);
}
