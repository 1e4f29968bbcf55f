#pragma once
// Turns SDL events into what the engine acts on: input events in drawable
// pixels, and the application's focus / pause / quit changes. Pure: it reads
// only the event and the window's sizes, so it is tested without a display.
//
// Mouse events SDL synthesises from touches are dropped (the touches come in
// themselves); minimising pauses, restoring resumes; losing focus only
// unfocuses; closing the window or the app quits.

#include <optional>
#include <variant>

#include <SDL_events.h>

#include "engine/math/Math.h"
#include "engine/window/InputEvent.h"

namespace engine {

struct FocusChange {
  bool focused;
};
struct PauseChange {
  bool paused;
};
struct QuitRequest {};

using WindowEvent = std::variant<InputEvent, FocusChange, PauseChange, QuitRequest>;

class EventTranslator {
 public:
  // Window size in screen points and drawable size in pixels.
  void setSizes(const glm::ivec2& windowSize, const glm::ivec2& drawableSize);
  // The engine event for an SDL event, or nothing for events it ignores.
  std::optional<WindowEvent> translate(const SDL_Event& event) const;

  // A window position (points, top-left origin) in drawable pixels (bottom-left origin).
  Vec2 toPixels(float x, float y) const;

 private:
  Vec2 windowSize_{1, 1};
  Vec2 drawableSize_{1, 1};
};

}  // namespace engine
