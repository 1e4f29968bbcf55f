/*
 * Maps each SDL event to at most one engine event, chosen by its type. Pointer and finger
 * positions are scaled to drawable pixels and flipped to a bottom-left origin, using the sizes
 * last given to setSizes(). Window and app lifecycle events become focus, pause or quit changes,
 * and anything else yields nothing.
 */
#include "engine/window/EventTranslator.h"

#include <algorithm>
#include <cstring>

namespace engine {

int mouseButtonIndex(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // SDL counts left 1, middle 2, right 3, so the first extra button, 4, becomes 3. Values
      // below 1 fall back to 0.
      return sdlButton > 3 ? sdlButton - 1 : 0;
  }
}

namespace {

InputEvent make(InputEventType type, int64_t id, const Vec2& position) {
  InputEvent e;
  e.type = type;
  e.id = id;
  e.position = position;
  return e;
}

std::optional<WindowEvent> windowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return FocusChange{true};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return FocusChange{false};
    case SDL_WINDOWEVENT_MINIMIZED:
      return PauseChange{true};
    case SDL_WINDOWEVENT_RESTORED:
    // Maximizing also resumes, since a minimized window can come back that way.
    case SDL_WINDOWEVENT_MAXIMIZED:
      return PauseChange{false};
    case SDL_WINDOWEVENT_CLOSE:
      return QuitRequest{};
    default:
      return std::nullopt;
  }
}

}  // namespace

void EventTranslator::setSizes(const glm::ivec2& windowSize, const glm::ivec2& drawableSize) {
  // At least 1 on each axis, because toPixels() and the motion delta divide by the window size and
  // a zero would break them.
  windowSize_ = glm::max(Vec2(windowSize), Vec2(1.0f));
  drawableSize_ = glm::max(Vec2(drawableSize), Vec2(1.0f));
}

Vec2 EventTranslator::toPixels(float x, float y) const {
  const Vec2 scale = drawableSize_ / windowSize_;
  // With an 800x600 window and a 1600x1200 drawable, point (100, 50) becomes (200, 1200 - 100) =
  // (200, 1100).
  return {x * scale.x, drawableSize_.y - y * scale.y};
}

std::optional<WindowEvent> EventTranslator::translate(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      const auto type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
      return make(type, mouseButtonIndex(event.button.button),
                  toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      InputEvent e = make(InputEventType::PointerMove, 0,
                          toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      const Vec2 scale = drawableSize_ / windowSize_;
      // A movement has no origin, so y is only negated, not subtracted from the height as a
      // position is.
      e.delta = {static_cast<float>(event.motion.xrel) * scale.x, -static_cast<float>(event.motion.yrel) * scale.y};
      return e;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // SDL reports a flipped wheel with both axes reversed; multiplying by -1 restores the usual
      // signs.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent e = make(InputEventType::Wheel, 0,
                          toPixels(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)));
      e.scroll = Vec2(event.wheel.preciseX, event.wheel.preciseY) * flip;
      return e;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The clamp keeps a finger reported slightly outside the window on its edge. On a 1600x1200
      // drawable, (0.25, 0.25) becomes (400, 900).
      const auto type = event.type == SDL_FINGERDOWN   ? InputEventType::TouchBegan
                        : event.type == SDL_FINGERUP ? InputEventType::TouchEnded
                                                     : InputEventType::TouchMoved;
      // Finger positions are fractions of the window, top-left origin.
      const Vec2 at{std::clamp(event.tfinger.x, 0.0f, 1.0f) * drawableSize_.x,
                    (1.0f - std::clamp(event.tfinger.y, 0.0f, 1.0f)) * drawableSize_.y};
      return make(type, static_cast<int64_t>(event.tfinger.fingerId), at);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys carry no position, so it stays zero.
      InputEvent e = make(event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, 0, Vec2(0.0f));
      e.key = event.key.keysym.sym;
      e.repeat = event.key.repeat != 0;
      return e;
    }
    case SDL_TEXTINPUT: {
      InputEvent e = make(InputEventType::Text, 0, Vec2(0.0f));
      // Bounded by the array's size, so the read stops at its end even without a terminator.
      e.text.assign(event.text.text, strnlen(event.text.text, sizeof(event.text.text)));
      return e;
    }
    case SDL_WINDOWEVENT:
      return windowEvent(event.window);
    case SDL_APP_WILLENTERBACKGROUND:
      return PauseChange{true};
    case SDL_APP_DIDENTERFOREGROUND:
      return PauseChange{false};
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return QuitRequest{};
    default:
      return std::nullopt;
  }
}

}  // namespace engine
