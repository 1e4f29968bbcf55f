#pragma once
// The game window with its OpenGL 3.3 core context (double-buffered, 24-bit
// depth), current on the creating thread. GL functions are resolved through
// libepoxy, so any code may call GL while the context is current.

#include "engine/math/Math.h"
#include "engine/window/SdlSubsystem.h"
#include "engine/window/WindowSettings.h"

struct SDL_Window;

namespace engine {

class Window {
 public:
  // Throws SdlError when there is no display or no GL 3.3 core context.
  explicit Window(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in screen points (what SDL reports mouse positions in) and in
  // drawable pixels (what GL renders; larger on high-density displays).
  glm::ivec2 size() const;
  glm::ivec2 drawableSize() const;

  void setVsync(bool on);
  bool vsync() const { return vsync_; }
  void setFullScreen(bool on);
  bool fullScreen() const { return fullScreen_; }
  // Shows the frame drawn into the back buffer.
  void swap();

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  uint32_t id() const;

 private:
  SdlSubsystem video_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool fullScreen_ = false;
};

}  // namespace engine
