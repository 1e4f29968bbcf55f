#pragma once
// Drains SDL's event queue once per frame: focus, pause and quit go to the
// World's application; input events go to the input sink (the input
// module's injection point). An interceptor (the debug GUI) sees every SDL
// event first and may claim pointer and keyboard input for itself.

#include <functional>

#include <SDL_events.h>

#include "engine/window/EventTranslator.h"
#include "engine/window/InputEvent.h"

namespace engine {

class World;

class EventPump {
 public:
  using InputSink = std::function<void(const InputEvent&)>;
  // Returns true when it keeps this event's input from the game.
  using Interceptor = std::function<bool(const SDL_Event&)>;

  void setInputSink(InputSink sink) { sink_ = std::move(sink); }
  void setInterceptor(Interceptor interceptor) { interceptor_ = std::move(interceptor); }
  // The window's sizes, for converting positions to drawable pixels.
  void setSizes(const glm::ivec2& windowSize, const glm::ivec2& drawableSize) {
    translator_.setSizes(windowSize, drawableSize);
  }

  // Handles every queued event; returns how many there were.
  int pump(World& world);
  // Handles one event as pump() would.
  void handle(const SDL_Event& event, World& world);

 private:
  EventTranslator translator_;
  InputSink sink_;
  Interceptor interceptor_;
};

}  // namespace engine
