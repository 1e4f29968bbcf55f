// The two simple walkers on a flat ground: the first-person walker played
// with keys and mouse movement, the two-thumb touch walker played with
// fingers on a 1280 x 720 screen, both through the input driver.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/onfoot/CharacterControl.h"
#include "game/onfoot/MobileControl.h"

using namespace engine;
using Ridcore::CharacterControl;
using Ridcore::MobileControl;
namespace math = engine::math;

namespace {

// One step of a 60 Hz game. The frame counts below are read against it: 60 frames are one second,
// 30 are half a second.
constexpr double kFrame = 1.0 / 60;

// Shared base of both walker fixtures: a world with an event system, a known screen size and a
// ground. The input driver refers to the world, so world has to be declared, and thereby built,
// before it.
struct Stage : ::testing::Test {
  World world;
  InputDriver input{world};

  void SetUp() override {
    world.system<EventSystem>();
    input.setScreenSize(1280, 720);
    GameObject& ground = world.CreateGameObject("Chao");
    // The box is 1 m thick and centred at -0.5, which puts its top face exactly at height 0, where
    // the walkers stand.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({400, 1, 400});
  }
  // A walker standing at the origin with a camera child at eye height.
  GameObject& walker() {
    GameObject& character = world.CreateGameObject("Pedestre");
    auto& capsule = character.AddComponent<CharacterController>();
    capsule.setHeight(1.8f);
    capsule.setRadius(0.3f);
    // Half of the 1.8 m height: the capsule then reaches from 0 to 1.8 m above the character's
    // origin, and its foot meets the ground.
    capsule.setCenter({0, 0.9f, 0});
    // The name matters: the pitch helpers of both fixtures find this child as "Camera".
    world.CreateGameObject("Camera", &character.transform()).transform().setLocalPosition({0, 1.6f, 0});
    return character;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) world.step(kFrame);
  }
  // Horizontal speed over one second of walking.
  float speedOver(GameObject& character, int count = 60) {
    // Dividing by the simulated time gives metres per second for other counts too: 10 frames are a
    // sixth of a second, so 1 m in them would read as 6 m/s.
    const Vec3 from = character.transform().position();
    frames(count);
    Vec3 moved = character.transform().position() - from;
    moved.y = 0;
    return math::Magnitude(moved) / static_cast<float>(count * kFrame);
  }
};

// ---------------------------------------------------------------- first person

struct FirstPerson : Stage {
  GameObject* character = nullptr;
  CharacterControl* control = nullptr;
  // The base runs first, because the walker needs the world and the ground that it prepares.
  void SetUp() override {
    Stage::SetUp();
    character = &walker();
    control = &character->AddComponent<CharacterControl>();
    frames(30);  // settle on the ground
  }
  // Brings the camera's local x angle into the signed range, so that looking up by 70 degrees
  // reads as -70 even if the angle is stored as 290.
  float cameraPitch() const {
    return math::SignedAngle180(character->transform().Find("Camera")->localEulerAngles().x);
  }
};

}  // namespace

TEST_F(FirstPerson, LocksTheCursorAndWalksDiagonalsAtItsSpeed) {
  EXPECT_EQ(world.system<Input>().cursorLockState(), CursorLockMode::Locked);
  // W and D are held together in both cases. Two full axes simply added up would give 6 x 1.414,
  // about 8.5 m/s, for the plain walk, so the expected 6 shows that the diagonal is not faster.
  struct Case {
    const char* name;
    bool shift;
    float speed;
  } cases[] = {{"walk", false, 6}, {"left Shift", true, 8.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.keyDown(KeyCode::W);
    input.keyDown(KeyCode::D);
    if (c.shift) input.keyDown(KeyCode::LeftShift);
    frames(60);  // the smoothed axes reach full deflection
    EXPECT_NEAR(speedOver(*character), c.speed, 0.05f);
    input.keyUp(KeyCode::W);
    input.keyUp(KeyCode::D);
    // Sent in the plain case as well, where the key was not down, so that both cases end with the
    // keys released.
    input.keyUp(KeyCode::LeftShift);
    // The smoothed axes need time to fall back to zero as well; the speed is measured after that,
    // over 10 frames.
    frames(60);
    EXPECT_NEAR(speedOver(*character, 10), 0, 0.05f);
  }
  // The cursor must be free as soon as the component is switched off: no frame runs between this
  // line and the check.
  character->GetComponent<CharacterControl>()->setEnabled(false);
  EXPECT_EQ(world.system<Input>().cursorLockState(), CursorLockMode::None);
}

TEST_F(FirstPerson, TheMouseTurnsTheBodyAndPitchesTheViewWhichWaitsPastItsLimit) {
  input.mouseMovedBy({300, 0});  // 0.1 per pixel: 30 degrees
  frames(1);
  EXPECT_NEAR(math::DeltaAngle(0, character->transform().eulerAngles().y), 30, 1e-3f);
  // Walking forward now goes along the turned body.
  input.keyDown(KeyCode::W);
  frames(90);
  input.keyUp(KeyCode::W);
  // No frame has run since the key was released, so the velocity is still that of the last walking
  // step. Multiplying by (1, 0, 1) removes the vertical part before normalizing.
  const Vec3 heading = math::Normalized(control->GetComponent<CharacterController>()->velocity() * Vec3(1, 0, 1));
  // A dot product above 0.999 allows about 2.5 degrees between the walking direction and the
  // body's 30 degree heading.
  EXPECT_GT(math::Dot(heading, math::Rotate(math::Euler(0, 30, 0), math::kForward)), 0.999f);

  // At 0.1 degree per pixel the summed rotation runs -50, -100, -80, -60, while the view stops at
  // -70. The third step therefore shows nothing yet: the mouse first has to use up the 30 degrees
  // by which it went past the limit.
  struct Step {
    float mouseUp;   // pixels of upward movement this frame
    float pitch;     // the view afterwards (negative looks up)
  } steps[] = {{500, -50}, {500, -70}, {-200, -70}, {-200, -60}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mouseUp);
    input.mouseMovedBy({0, s.mouseUp});
    frames(1);
    EXPECT_NEAR(cameraPitch(), s.pitch, 1e-3f);
  }
  // The running sum itself ends at -60, in step with the view once it is back inside the limit.
  EXPECT_NEAR(control->xRotation, -60, 1e-3f);
}

// ---------------------------------------------------------------- two thumbs

namespace {

// Side of both pads in pixels. Half of it, 100 pixels from the centre, is full deflection, so a
// drag of 40 pixels gives 0.4.
constexpr float kPad = 200;

// Fixture for the touch walker: a full-screen touch area that carries the control, with the two
// pads as its children. Finger events go through the input driver, and the tests read the result
// from the control, the pads and the character.
struct TwoThumbs : Stage {
  GameObject* character = nullptr;
  MobileControl* control = nullptr;
  RectTransform* stick = nullptr;
  RectTransform* look = nullptr;

  void SetUp() override {
    Stage::SetUp();
    // The scope lasts until SetUp returns, so the player reference, set last, is already in place
    // when it closes.
    World::BuildScope scope(world);
    character = &walker();
    Transform& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>().transform();
    RectTransform& area = RectTransform::Create(world, "AreaDeToque", &canvas);
    area.setAnchors({0, 0}, {1, 1});
    area.setSizeDelta({0, 0});
    // Fully transparent, yet present as an image, so that the area can take touches across the
    // whole screen without being seen.
    area.gameObject().AddComponent<Image>().setColor({1, 1, 1, 0});
    stick = &pad(area, MobileControl::kAnalogLeft);
    look = &pad(area, MobileControl::kLookDirection);
    control = &area.gameObject().AddComponent<MobileControl>();
    control->player.reset(character);
  }
  // Builds one pad with its knob. Neither is a raycast target, so touches on them reach the area
  // behind. The pad gets the name passed in, which is one of the control's own constants, and the
  // knob is its first child, which knobAt relies on.
  RectTransform& pad(RectTransform& area, const char* name) {
    RectTransform& background = RectTransform::Create(world, name, &area.transform());
    background.setSizeDelta({kPad, kPad});
    background.gameObject().AddComponent<Image>().setRaycastTarget(false);
    RectTransform& knob = RectTransform::Create(world, "Knob", &background.transform());
    knob.setSizeDelta({kPad / 3, kPad / 3});
    knob.gameObject().AddComponent<Image>().setRaycastTarget(false);
    return background;
  }
  // Like drag and up, this runs one frame after the event, so that the control has handled it
  // before the test goes on to check or to send the next one.
  void down(int finger, Vec2 at) {
    input.touchBegan(finger, at);
    frames(1);
  }
  void drag(int finger, Vec2 at) {
    input.touchMoved(finger, at);
    frames(1);
  }
  void up(int finger, Vec2 at) {
    input.touchEnded(finger, at);
    frames(1);
  }
  static Vec2 centreOf(const RectTransform& rect) { return rect.screenRect().center(); }
  // Wrapped into one turn, so that the expected 180 and 90 can be compared directly, however the
  // angle was reached.
  float yaw() const { return math::WrapAngle360(character->transform().eulerAngles().y); }
  float pitch() const { return math::SignedAngle180(character->transform().Find("Camera")->localEulerAngles().x); }
  Vec2 knobAt(const RectTransform& background) const {
    return background.transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->anchoredPosition();
  }
};

}  // namespace

TEST_F(TwoThumbs, TheLeftThumbPlacesTheStickUnderItAndWalks) {
  EXPECT_EQ(world.time().targetFrameRate(), 60);
  frames(30);
  down(1, {300, 250});
  EXPECT_NEAR(glm::distance(centreOf(*stick), Vec2(300, 250)), 0, 0.01f);
  // The finger moves up by 100 pixels, half the pad's side.
  drag(1, {300, 350});  // to the pad's top edge: full forward
  EXPECT_NEAR(control->inputVectorAnalogic.z, 1, 1e-4f);
  // The knob travels a third of the pad's side at full deflection, about 66.7 pixels, and so stays
  // nearer to the centre than the finger.
  EXPECT_NEAR(glm::distance(knobAt(*stick), Vec2(0, kPad / 3)), 0, 0.01f);
  EXPECT_NEAR(speedOver(*character), 10, 0.05f);
  // speedOver gives no direction; the position shows that a push upward walks along positive z,
  // about 10 m in the second measured.
  EXPECT_GT(character->transform().position().z, 9);

  input.keyDown(KeyCode::LeftShift);
  // One frame lets the key take effect before measuring begins; the speed then doubles from 10 to
  // 20.
  frames(1);
  EXPECT_NEAR(speedOver(*character), 20, 0.1f);
  input.keyUp(KeyCode::LeftShift);

  up(1, {300, 350});
  EXPECT_FALSE(control->toqueAnalogic);
  EXPECT_EQ(control->inputVectorAnalogic, Vec3(0, 0, 0));
  EXPECT_EQ(knobAt(*stick), Vec2(0, 0));
  // Unlike the keys, the stick gets no settling time here: after the one frame in up, the walker
  // must already stand.
  EXPECT_NEAR(speedOver(*character, 10), 0, 0.05f);
}

TEST_F(TwoThumbs, TheRightThumbLooksRelativeToItsTouchDownAndTheViewStaysOnLift) {
  // The cases build on each other, so their order matters. Full deflection turns by 180 degrees or
  // pitches by 60. The last drag is 50 of 100 pixels to the left, so the yaw goes from 180 by -90
  // to 90, and the pitch of -60 is kept from the case before.
  struct Case {
    const char* name;
    Vec2 drag;  // from the touch-down point
    float yaw, pitch;
  } cases[] = {
      {"to the side edge", {kPad / 2, 0}, 180, 0},
      {"to the top edge", {0, kPad / 2}, 180, -60},  // the second touch-down starts from the first's view
      {"a quarter left", {-kPad / 4, 0}, 90, -60},
  };
  const Vec2 at{900, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    down(2, at);
    EXPECT_NEAR(glm::distance(centreOf(*look), at), 0, 0.01f);
    drag(2, at + c.drag);
    EXPECT_NEAR(yaw(), c.yaw, 0.01f);
    EXPECT_NEAR(pitch(), c.pitch, 0.01f);
    up(2, at + c.drag);
    // Ten more frames with no finger down: the view must neither spring back to the centre nor
    // keep turning.
    frames(10);
    EXPECT_FALSE(control->toqueLook);
    EXPECT_NEAR(yaw(), c.yaw, 0.01f);
    EXPECT_NEAR(pitch(), c.pitch, 0.01f);
  }
}

TEST_F(TwoThumbs, ASecondFingerInAnOccupiedHalfIsIgnored) {
  down(1, {300, 250});
  drag(1, {400, 250});  // the pad's side edge: full right
  // At x = 500 this finger is still left of the middle, which is at 640. Were it accepted, the pad
  // would jump to it and its drag would replace full right with full forward.
  down(3, {500, 400});
  drag(3, {500, 500});
  EXPECT_NEAR(glm::distance(centreOf(*stick), Vec2(300, 250)), 0, 0.01f);
  EXPECT_NEAR(control->inputVectorAnalogic.x, 1, 1e-4f);
  EXPECT_NEAR(control->inputVectorAnalogic.z, 0, 1e-4f);
}

// Shows that the half a finger is in decides which pad it drives, both while it moves and when it
// lifts, whichever finger it was that started the walk.
TEST_F(TwoThumbs, AMovementDragIntoTheRightHalfSteersTheLookAndItsLiftThereKeepsTheWalk) {
  down(1, {560, 300});
  drag(1, {600, 300});
  const Vec3 walking = control->inputVectorAnalogic;
  EXPECT_NEAR(walking.x, 0.4f, 1e-4f);
  // This puts the centre of the look pad at x = 900, the point from which the crossing finger is
  // measured next.
  down(2, {900, 300});  // the look pad under a second finger
  drag(1, {960, 300});   // the first finger crosses the middle: it now drives the look pad
  EXPECT_TRUE(control->toqueAnalogic);
  // 960 - 900 is 60 of 100 pixels, hence 0.6. The walk keeps the 0.4 it had before the crossing.
  EXPECT_NEAR(control->inputVectorLook.x, 0.6f, 1e-4f);
  EXPECT_EQ(control->inputVectorAnalogic, walking);
  // The lift happens in the right half, so it ends the look. The stick stays engaged with its last
  // vector, and the walk goes on.
  up(1, {960, 300});
  EXPECT_FALSE(control->toqueLook);
  EXPECT_TRUE(control->toqueAnalogic);
  EXPECT_EQ(control->inputVectorAnalogic, walking);
}
