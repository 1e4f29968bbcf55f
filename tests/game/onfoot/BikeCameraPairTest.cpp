// The bike's camera pair, the camera target switch and the tagged follow
// camera, on small stages.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoRagdoll.h"
#include "game/onfoot/CameraPilotos.h"
#include "game/onfoot/MotoCamera.h"
#include "game/onfoot/MotoTPSCamSwitch.h"
#include "game/onfoot/TrocarCamera.h"

using namespace engine;
using Ridcore::ControladorDaMoto;
using Ridcore::MotoRagdoll;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A bike root with its controller and crash component, and the camera pair
// on its child "Canvas CAMERA": the main camera (chase) and a second camera.
struct PairFixture : ::testing::Test {
  // The references below are initialised from `world` and from each other in declaration order:
  // `bike` has to precede `canvas` and `second`, which take its transform as their parent.
  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  GameObject& mainCamera = world.CreateGameObject("Main Camera");
  GameObject& bike = world.CreateGameObject("Moto");
  GameObject& canvas = world.CreateGameObject(Ridcore::Tags::kCameraCanvasName, &bike.transform());
  GameObject& second = world.CreateGameObject("Camera 2", &bike.transform());
  ControladorDaMoto* controller = nullptr;
  MotoRagdoll* crash = nullptr;
  TrocarCamera* pair = nullptr;

  void SetUp() override {
    world.log().addSink(log);
    world.system<PhysicsWorld>();
    mainCamera.setTag(Ridcore::Tags::kMainCamera);
    mainCamera.AddComponent<Camera>();
    mainCamera.AddComponent<Ridcore::MotoCamera>();
    second.AddComponent<Camera>();
    // A kinematic body is not moved by gravity, so the bike, which has no ground here, keeps the
    // pose a test gives it.
    bike.AddComponent<Rigidbody>().setIsKinematic(true);
  }
  // The controller starts first (it becomes the local bike), then the pair.
  void build(bool pairBeforeBike = false) {
    // The reversed order lets the pair start while no local bike exists yet; the frame in between
    // is what makes it start too early.
    if (pairBeforeBike) {
      addPair();
      step(1);
    }
    controller = &bike.AddComponent<ControladorDaMoto>();
    crash = &bike.AddComponent<MotoRagdoll>();
    step(1);
    // The controller has started; only the pair's inputs matter from here.
    controller->setEnabled(false);
    if (!pairBeforeBike) {
      addPair();
      step(1);
    }
  }
  void addPair() {
    pair = &canvas.AddComponent<TrocarCamera>();
    // camera1 stays unset on purpose, so that the pair has to find the tagged main camera itself.
    pair->camera2.reset(second.GetComponent<Camera>());
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Signed, so that a pitch a hair below zero reads as about 0 and not as about 360, which would
  // fail a nearness check.
  float secondPitch() const { return math::SignedAngle180(second.transform().localEulerAngles().x); }
};

}  // namespace

TEST_F(PairFixture, TheMainCameraStartsActiveAndTheButtonSwapsThePair) {
  build();
  EXPECT_EQ(pair->camera1.get(), mainCamera.GetComponent<Camera>()) << "unset camera1 takes the main camera";
  EXPECT_TRUE(mainCamera.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  pair->SwitchCamera();
  EXPECT_FALSE(mainCamera.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  pair->SwitchCamera();
  EXPECT_TRUE(mainCamera.activeSelf());
  EXPECT_FALSE(second.activeSelf());
}

TEST_F(PairFixture, TheButtonDoesNothingWhileTheRiderIsDownNorWithBothCamerasOff) {
  build();
  crash->dislodged.setValue(true);
  pair->SwitchCamera();
  EXPECT_TRUE(mainCamera.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  crash->dislodged.setValue(false);
  // With the main camera off and the second one off since the start, there is no active camera to
  // swap from, and the switch must not turn either on.
  mainCamera.SetActive(false);
  pair->SwitchCamera();
  EXPECT_FALSE(mainCamera.activeSelf());
  EXPECT_FALSE(second.activeSelf());
}

// Outside a wheelie the local pitch rests at 10 whatever the bike does. In a wheelie it is the
// nose-up angle less 10: 30 gives 20 and 50 gives 40. As the camera is the bike's child, its pitch
// in the world then stays at -30 + 20 = -50 + 40 = -10, so the view does not climb with the nose.
TEST_F(PairFixture, TheSecondCameraTiltsWithTheBikesPitchInWheelies) {
  build();
  struct Case {
    bool wheelie;
    float bikePitch;  // degrees, nose up
    float wanted;     // camera2's local pitch
  };
  for (const Case& c : {Case{true, 30, 20}, Case{false, 30, 10}, Case{true, 50, 40}, Case{false, 0, 10}}) {
    // A positive x angle tips the nose down, hence the minus. The heading of 40 is there to show
    // that the bike's yaw does not leak into the camera's local yaw, checked below.
    bike.transform().setRotation(math::Euler(-c.bikePitch, 40, 0));
    controller->isOnWheelie = c.wheelie;
    // The cases share one stage and each starts from the tilt the last one left, so three seconds
    // are allowed to settle. The second camera is inactive throughout; the pair tilts it all the
    // same.
    step(180);
    EXPECT_NEAR(secondPitch(), c.wanted, 0.2f) << "wheelie " << c.wheelie << " pitch " << c.bikePitch;
    EXPECT_NEAR(math::SignedAngle180(second.transform().localEulerAngles().y), 0, 0.2f);
  }
}

TEST_F(PairFixture, APairThatStartsBeforeTheLocalBikeWarnsAndNeverTilts) {
  build(true);
  EXPECT_TRUE(log->contains("ControladorDaMoto.Owner está nulo ou não foi definido."));
  // Zero is a pitch the tilt would not leave alone: with the wheelie and the 30 degrees set next,
  // a working tilt would head for 20.
  second.transform().setLocalRotation(math::Euler(0, 0, 0));
  controller->isOnWheelie = true;
  bike.transform().setRotation(math::Euler(-30, 0, 0));
  step(60);
  EXPECT_NEAR(secondPitch(), 0, 1e-3f);
  pair->SwitchCamera();
  EXPECT_TRUE(second.activeSelf()) << "switching still works";
}

namespace {

// The camera target switch with one bike that this peer simulates.
struct SwitchFixture : ::testing::Test {
  // The members add components while the fixture is being constructed, so they too depend on their
  // order: `world` first, and `bike` before its seat and its crash component.
  World world;
  GameObject& cameraObject = world.CreateGameObject("Main Camera");
  Ridcore::MotoCamera& chase = cameraObject.AddComponent<Ridcore::MotoCamera>();
  GameObject& bike = world.CreateGameObject("Moto");
  GameObject& seat = world.CreateGameObject("Assento", &bike.transform());
  MotoRagdoll& crash = bike.AddComponent<MotoRagdoll>();
  Ridcore::MotoTPSCamSwitch& camSwitch = world.CreateGameObject("Cameras").AddComponent<Ridcore::MotoTPSCamSwitch>();

  void SetUp() override {
    world.system<PhysicsWorld>();
    crash.ragdollPrefab = "RagdollDeTeste";
    // The hips come after another child, so a lookup that took the first child in place of the
    // named bone would fail the test.
    world.templates().add("RagdollDeTeste", [](World& w) -> GameObject& {
      GameObject& root = w.CreateGameObject("RagdollDeTeste");
      w.CreateGameObject("Outro", &root.transform());
      w.CreateGameObject(Ridcore::Tags::kHipsBoneName, &root.transform());
      return root;
    });
    // The target is the seat and not the bike, which lets the test see that the chase camera is
    // given the root of the hierarchy.
    camSwitch.target.reset(&seat);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
};

}  // namespace

TEST_F(SwitchFixture, FollowsTheWalkerWhileShownElseTheRagdollsHipsWhileDownElseTheBike) {
  GameObject& walker = world.CreateGameObject("Pedestre");
  walker.SetActive(false);
  camSwitch.externalCharacter.reset(&walker);
  step(2);
  EXPECT_EQ(chase.target.get(), &bike.transform()) << "the root of the target's hierarchy";

  walker.SetActive(true);
  step();
  EXPECT_EQ(chase.target.get(), &walker.transform());

  walker.SetActive(false);
  crash.dislodged.setValue(true);
  step(2);
  // An ASSERT, because the next line dereferences the ragdoll and must not run without one.
  ASSERT_NE(crash.instantiatedRagdoll.get(), nullptr);
  Transform* hips = crash.instantiatedRagdoll->transform().Find(Ridcore::Tags::kHipsBoneName);
  EXPECT_EQ(chase.target.get(), hips) << "a hidden walker does not keep the camera";

  crash.dislodged.setValue(false);
  step(2);
  EXPECT_EQ(chase.target.get(), &bike.transform());
}

namespace {

struct PilotosFixture : ::testing::Test {
  World world;
  InputDriver input{world};
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  GameObject& cameraObject = world.CreateGameObject("Camera Pilotos");
  Ridcore::CameraPilotos* follow = nullptr;

  void SetUp() override {
    world.log().addSink(log);
    input.setScreenSize(800, 600);
  }
  void start(std::vector<std::string> tags) {
    follow = &cameraObject.AddComponent<Ridcore::CameraPilotos>();
    // The tags are set after the component is added but before the first step, so the first search
    // already uses them. Objects a test tags before start() can be found in that same step.
    follow->playerTags = std::move(tags);
    world.step(kFrame);
  }
  GameObject& tagged(const char* name, const char* tag) {
    GameObject& object = world.CreateGameObject(name);
    object.setTag(tag);
    return object;
  }
};

}  // namespace

TEST_F(PilotosFixture, TheFirstTagInTheListWinsAndTheSearchRepeatsUntilAPlayerExists) {
  start({"Player", "Respawn"});
  EXPECT_TRUE(log->contains("Player with tags not found!"));
  // The object with the second tag is created first, so creation order would pick the wrong one;
  // the order of the list has to decide.
  GameObject& second = tagged("Segundo", "Respawn");
  GameObject& first = tagged("Primeiro", "Player");
  world.step(kFrame);
  EXPECT_EQ(follow->target.get(), &first.transform());
  EXPECT_TRUE(log->contains("Player found: Primeiro with tag: Player"));
  (void)second;
}

TEST_F(PilotosFixture, OnlyADragThatBeganInsideThePanelTurnsTheCamera) {
  tagged("Piloto", "Player");
  RectTransform& panel = RectTransform::Create(world, "Painel");
  panel.setAnchorMin({0, 0});
  panel.setAnchorMax({0, 0});
  panel.setPivot({0, 0});
  panel.setAnchoredPosition({0, 0});
  // Anchored and pivoted at the corner, the panel covers x from 0 to 400, the left half of the
  // 800-pixel screen.
  panel.setSizeDelta({400, 600});
  start({"Player"});
  follow->rotationPanel.reset(&panel);
  const float before = follow->wantedRotationAngle();

  // Begins outside (right half), moves inside: no turn.
  input.touchBegan(0, {600, 300});
  world.step(kFrame);
  input.touchMoved(0, {300, 300});
  world.step(kFrame);
  // This move runs 100 px wholly inside the panel and still may not turn the camera, because what
  // counts is where the finger first came down.
  input.touchMoved(0, {200, 300});
  world.step(kFrame);
  EXPECT_FLOAT_EQ(follow->wantedRotationAngle(), before);
  input.touchEnded(0, {200, 300});
  world.step(kFrame);

  // Begins inside: 100 px to the right turns 20 degrees.
  input.touchBegan(1, {100, 300});
  world.step(kFrame);
  // The step between press and move gives the drag a frame to begin in. The turn is 0.2 degrees
  // per pixel, so 100 px make 20.
  input.touchMoved(1, {200, 300});
  world.step(kFrame);
  EXPECT_NEAR(follow->wantedRotationAngle(), before + 20, 1e-3f);
}
