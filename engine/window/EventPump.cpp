/*
 * Polls SDL until its queue is empty, passing each event through the interceptor and the
 * translator to the sink or the application.
 */
#include "engine/window/EventPump.h"

#include "engine/core/World.h"

namespace engine {

int EventPump::pump(World& world) {
  int count = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    handle(event, world);
    ++count;
  }
  return count;
}

void EventPump::handle(const SDL_Event& event, World& world) {
  // Runs before translation, so the interceptor also sees events the engine ignores.
  const bool claimed = interceptor_ && interceptor_(event);
  std::optional<WindowEvent> translated = translator_.translate(event);
  if (!translated) return;
  Application& app = world.application();
  if (auto* input = std::get_if<InputEvent>(&*translated)) {
    // A claim withholds only input; focus, pause and quit still go through.
    if (!claimed && sink_) sink_(*input);
  } else if (auto* focus = std::get_if<FocusChange>(&*translated)) {
    app.setFocus(focus->focused);
  } else if (auto* pause = std::get_if<PauseChange>(&*translated)) {
    app.setPaused(pause->paused);
  } else {
    app.Quit();
  }
}

}  // namespace engine
