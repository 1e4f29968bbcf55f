/*
 * Feeds single SDL events to a translator and checks the engine event that comes out, or that none
 * does. The result is an optional variant, so tests first establish which alternative it holds and
 * then read its fields. Positions start in window points with y down and end in drawable pixels
 * with y up, which here means doubling them and subtracting y from 720. Each translation uses a
 * new translator, so nothing carries over from one event to the next.
 */
#include "engine/window/EventTranslator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

// A 640 x 360 point window drawn at twice the density.
EventTranslator translator() {
  EventTranslator t;
  t.setSizes({640, 360}, {1280, 720});
  return t;
}

// Both checks are non-fatal, so after a mismatch the function still returns a blank event instead
// of letting std::get throw; the caller's comparisons then go on.
InputEvent inputOf(const std::optional<WindowEvent>& e) {
  EXPECT_TRUE(e.has_value());
  EXPECT_TRUE(e && std::holds_alternative<InputEvent>(*e));
  return e && std::holds_alternative<InputEvent>(*e) ? std::get<InputEvent>(*e) : InputEvent{};
}

// A which of 0 stands for an ordinary mouse; the touch test passes SDL's special id instead.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

TEST(EventTranslatorTest, MouseButtonsAreIndexedInDrawablePixelsFromTheBottomLeft) {
  struct Case {
    Uint8 button;
    int64_t id;
  };
  // The ids do not follow SDL's numbering, where the middle button comes before the right one:
  // here right is 1 and middle is 2.
  const Case cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3}};
  for (const Case& c : cases) {
    const InputEvent down = inputOf(translator().translate(mouseButton(SDL_MOUSEBUTTONDOWN, c.button, 10, 60)));
    EXPECT_EQ(down.type, InputEventType::PointerDown);
    EXPECT_EQ(down.id, c.id);
    // x is 10 * 2 = 20; y is 60 * 2 = 120 from the top, so 600 from the bottom.
    EXPECT_EQ(down.position, Vec2(20, 720 - 120));
    EXPECT_EQ(inputOf(translator().translate(mouseButton(SDL_MOUSEBUTTONUP, c.button, 0, 0))).type,
              InputEventType::PointerUp);
  }
}

TEST(EventTranslatorTest, MotionCarriesPositionAndMovementWithYUp) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 320;
  e.motion.y = 0;
  e.motion.xrel = 3;
  e.motion.yrel = 5;  // down the window
  const InputEvent move = inputOf(translator().translate(e));
  EXPECT_EQ(move.type, InputEventType::PointerMove);
  // The window's top edge, y 0, becomes the full height of 720.
  EXPECT_EQ(move.position, Vec2(640, 720));
  // Movement is scaled by two like a position, but its y is just negated, with no height added.
  EXPECT_EQ(move.delta, Vec2(6, -10));
}

TEST(EventTranslatorTest, FingersAreTouchesWithTheirIds) {
  SDL_Event e{};
  e.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, so they scale by the drawable size:
  // 0.25 * 1280 = 320 and 720 - 0.75 * 720 = 180.
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  const std::pair<Uint32, InputEventType> phases[] = {{SDL_FINGERDOWN, InputEventType::TouchBegan},
                                                      {SDL_FINGERMOTION, InputEventType::TouchMoved},
                                                      {SDL_FINGERUP, InputEventType::TouchEnded}};
  for (const auto& [type, expected] : phases) {
    e.type = type;
    const InputEvent touch = inputOf(translator().translate(e));
    EXPECT_EQ(touch.type, expected);
    EXPECT_EQ(touch.id, 7);
    EXPECT_EQ(touch.position, Vec2(320, 180));
  }
}

TEST(EventTranslatorTest, MouseEventsSynthesisedFromTouchesAreDropped) {
  // SDL can also report a touch as a mouse event marked with this id. The finger event already
  // carries the touch, so passing both on would make one press act twice.
  EXPECT_FALSE(translator().translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translator().translate(motion));
}

TEST(EventTranslatorTest, KeysTextAndWheel) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  // Marks a key press repeated by holding the key, which the translated event must still tell
  // apart from a first press.
  key.key.repeat = 1;
  const InputEvent down = inputOf(translator().translate(key));
  EXPECT_EQ(down.type, InputEventType::KeyDown);
  EXPECT_EQ(down.key, SDLK_ESCAPE);
  EXPECT_TRUE(down.repeat);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ç");
  EXPECT_EQ(inputOf(translator().translate(text)).text, "ç");

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  // With a flipped direction SDL reports the wheel values with the opposite sign, so the
  // translator negates them and 2 becomes -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.mouseX = 100;
  wheel.wheel.mouseY = 100;
  const InputEvent scroll = inputOf(translator().translate(wheel));
  EXPECT_EQ(scroll.scroll, Vec2(0, -2));
  // The wheel event brings its own mouse position: (100, 100) doubles to (200, 200), and 720 - 200
  // = 520.
  EXPECT_EQ(scroll.position, Vec2(200, 520));
}

TEST(EventTranslatorTest, WindowChangesBecomeApplicationEvents) {
  const auto windowEvent = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  const auto focus = translator().translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Asserted before the read because std::get on a different alternative throws.
  ASSERT_TRUE(focus && std::holds_alternative<FocusChange>(*focus));
  EXPECT_FALSE(std::get<FocusChange>(*focus).focused);
  const auto gained = translator().translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(std::get<FocusChange>(*gained).focused);

  const auto minimised = translator().translate(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  ASSERT_TRUE(minimised && std::holds_alternative<PauseChange>(*minimised));
  EXPECT_TRUE(std::get<PauseChange>(*minimised).paused);
  EXPECT_FALSE(std::get<PauseChange>(*translator().translate(windowEvent(SDL_WINDOWEVENT_RESTORED))).paused);

  const auto close = translator().translate(windowEvent(SDL_WINDOWEVENT_CLOSE));
  // Closing the window and SDL's own quit event lead to the same request.
  EXPECT_TRUE(close && std::holds_alternative<QuitRequest>(*close));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(std::holds_alternative<QuitRequest>(*translator().translate(quit)));

  // Moving the window has no engine counterpart, so the result is empty.
  EXPECT_FALSE(translator().translate(windowEvent(SDL_WINDOWEVENT_MOVED)));
}

}  // namespace
}  // namespace engine
