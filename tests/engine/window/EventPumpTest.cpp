/*
 * Pushes hand-made SDL events into the real SDL queue, pumps them, and checks where each kind ends
 * up. Window events change the world's application state, input events go to the sink, and an
 * interceptor sees events first and may claim input. The fixture's constructor connects the sink
 * to a list, so a test pushes, pumps once and then reads the list or the world.
 */
#include "engine/window/EventPump.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/window/SdlSubsystem.h"

namespace engine {
namespace {

// The event queue needs only SDL's events subsystem: no display.
class EventPumpTest : public ::testing::Test {
 protected:
  EventPumpTest() {
    // Equal window and drawable sizes keep the coordinate scale at one.
    pump.setSizes({100, 100}, {100, 100});
    pump.setInputSink([this](const InputEvent& e) { received.push_back(e); });
  }

  // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
  // number on error.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  static SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event press() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
  }

  // Declared first so that SDL's event queue is up before the other members exist and is shut down
  // after they are gone.
  SdlSubsystem events{SDL_INIT_EVENTS};
  World world;
  EventPump pump;
  std::vector<InputEvent> received;
};

TEST_F(EventPumpTest, ApplicationEventsReachTheWorld) {
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  // The result is the number of events handled. Focus and pause are separate flags, so losing
  // focus and being minimised each need their own event.
  EXPECT_EQ(pump.pump(world), 2);
  EXPECT_FALSE(world.application().isFocused());
  EXPECT_TRUE(world.application().isPaused());

  push(windowEvent(SDL_WINDOWEVENT_RESTORED));
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  pump.pump(world);
  EXPECT_TRUE(world.application().isFocused());
  EXPECT_FALSE(world.application().isPaused());
  EXPECT_FALSE(world.application().quitRequested());

  push(windowEvent(SDL_WINDOWEVENT_CLOSE));
  pump.pump(world);
  EXPECT_TRUE(world.application().quitRequested());
}

TEST_F(EventPumpTest, InputGoesToTheSinkInOrder) {
  push(press());
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  push(finger);
  pump.pump(world);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].type, InputEventType::PointerDown);
  EXPECT_EQ(received[1].type, InputEventType::TouchBegan);
  EXPECT_EQ(received[1].id, 3);
}

TEST_F(EventPumpTest, AnInterceptorClaimsInputButNotApplicationEvents) {
  int seen = 0;
  pump.setInterceptor([&](const SDL_Event&) {
    ++seen;
    // True claims the event. The interceptor sees both events, yet only the press is withheld; the
    // focus loss still reaches the world, whose state would otherwise go stale.
    return true;
  });
  push(press());
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  pump.pump(world);
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(world.application().isFocused());
}

}  // namespace
}  // namespace engine
