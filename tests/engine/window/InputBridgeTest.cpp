/*
 * Feeds hand-made platform events into an InputBridge and checks what the engine's Input system
 * reports once a frame has run. Events go in through deliver(), frame() steps the World and then
 * closes the bridge's frame, and the assertions read Input. The touch test also asks the bridge
 * which finger id a platform finger holds, because an id stays reserved for some frames after the
 * finger lifts. A separate table test checks the translation of SDL key codes and needs neither
 * World nor bridge.
 */
#include "engine/window/InputBridge.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/window/KeyMapping.h"

namespace engine {
namespace {

class InputBridgeTest : public ::testing::Test {
 protected:
  InputEvent event(InputEventType type, int64_t id, Vec2 position = {0, 0}) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = position;
    return e;
  }
  // Deliver first, call this, then read Input. The step must come before endFrame(), as it is the
  // step that lets Input take in what was delivered.
  void frame() {
    world.step(1.0 / 60);
    bridge.endFrame();
  }

  World world;
  // Built from world, so it must stay declared after it.
  InputBridge bridge{world};
  Input& input = world.system<Input>();
};

TEST_F(InputBridgeTest, PlatformFingersGetTheLowestFreeFingerIds) {
  // Too large for 32 bits, so a platform id cannot be mistaken for the small finger ids expected
  // below.
  const int64_t a = 0x7000000000001, b = 0x7000000000002, c = 0x7000000000003, d = 0x7000000000004;
  bridge.deliver(event(InputEventType::TouchBegan, a, {10, 10}));
  bridge.deliver(event(InputEventType::TouchBegan, b, {20, 20}));
  EXPECT_EQ(bridge.fingerIdOf(a), 0);
  EXPECT_EQ(bridge.fingerIdOf(b), 1);
  bridge.deliver(event(InputEventType::TouchEnded, a, {10, 10}));
  EXPECT_EQ(bridge.fingerIdOf(a), -1);
  // The input module has yet to report a's touch: its id is not handed on.
  bridge.deliver(event(InputEventType::TouchBegan, c, {30, 30}));
  EXPECT_EQ(bridge.fingerIdOf(c), 2);
  frame();
  // a still counts beside b and c although it ended before any frame ran, so a tap shorter than a
  // frame is not lost.
  ASSERT_EQ(input.touchCount(), 3);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, Vec2(20, 20));
  frame();  // a's touch is reported ended
  frame();  // and gone: its id is free again
  bridge.deliver(event(InputEventType::TouchBegan, d, {40, 40}));
  EXPECT_EQ(bridge.fingerIdOf(d), 0);
  // A move of a finger that is not down is ignored.
  bridge.deliver(event(InputEventType::TouchMoved, a, {99, 99}));
  frame();
  // These are b, c and d; the stray move did not bring a back.
  EXPECT_EQ(input.touchCount(), 3);
}

TEST_F(InputBridgeTest, MouseButtonsMovementWheelKeysAndText) {
  // For pointer buttons the event's id is the button number, here 1.
  bridge.deliver(event(InputEventType::PointerDown, 1, {40, 50}));
  InputEvent wheel = event(InputEventType::Wheel, 0);
  wheel.scroll = {0, 2};
  bridge.deliver(wheel);
  InputEvent key = event(InputEventType::KeyDown, 0);
  key.key = SDLK_w;
  bridge.deliver(key);
  InputEvent text = event(InputEventType::Text, 0);
  text.text = "ã";
  bridge.deliver(text);
  frame();
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_EQ(input.mousePosition(), Vec2(40, 50));
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 2));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  EXPECT_EQ(input.inputString(), "ã");

  bridge.deliver(event(InputEventType::PointerUp, 1, {60, 50}));
  frame();
  EXPECT_TRUE(input.GetMouseButtonUp(1));
  EXPECT_EQ(input.mousePosition(), Vec2(60, 50));
}

TEST_F(InputBridgeTest, ALockedCursorMovesByDeltaNotPosition) {
  bridge.deliver(event(InputEventType::PointerMove, 0, {100, 100}));
  frame();
  // Locked only after a frame has put the position at (100, 100); that value must survive the
  // (500, 500) of the next event.
  input.setCursorLockState(CursorLockMode::Locked);
  InputEvent move = event(InputEventType::PointerMove, 0, {500, 500});
  move.delta = {4, -3};
  bridge.deliver(move);
  frame();
  EXPECT_EQ(input.mousePosition(), Vec2(100, 100));
  EXPECT_EQ(input.mouseDelta(), Vec2(4, -3));
}

TEST(KeyMappingTest, KeysMapByMeaning) {
  // Ranges are checked at both ends, and keys without a counterpart, such as F13, must give None.
  const std::pair<int32_t, KeyCode> cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},      {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
      {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_KP_9, KeyCode::Keypad9},  {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_RETURN, KeyCode::Return}, {SDLK_SPACE, KeyCode::Space},
      {SDLK_UP, KeyCode::UpArrow},    {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_RALT, KeyCode::RightAlt}, {SDLK_F13, KeyCode::None},      {SDLK_CAPSLOCK, KeyCode::None}};
  for (const auto& [sdl, expected] : cases) EXPECT_EQ(keyCodeFromSdl(sdl), expected) << sdl;
}

}  // namespace
}  // namespace engine
