/*
 * Opens an SDL window, creates its OpenGL context and checks the version before the constructor
 * returns. The video subsystem is the first member, so it starts before the window and stops after
 * it, even when the constructor throws. The other methods forward to SDL on the stored window, and
 * the two setters update their cached flags from what SDL accepted.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/window/SdlError.h"

namespace engine {

Window::Window(const WindowSettings& settings) : video_(SDL_INIT_VIDEO) {
  // SDL applies these attributes to windows and contexts created afterwards, so they must come
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  fullScreen_ = settings.fullScreen;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width > 0 ? settings.width : 1280, settings.height > 0 ? settings.height : 720,
                             flags);
  if (!window_) throw SdlError::last("SDL_CreateWindow");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    throw SdlError::last("SDL_GL_CreateContext (OpenGL 3.3 core)");
  }
  // epoxy packs the version as major * 10 + minor, so 3.3 reads as 33. A constructor that throws
  // never reaches the destructor, hence the release by hand, context before window.
  if (epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    throw SdlError("OpenGL 3.3 is not available");
  }
  setVsync(settings.vsync);
}

Window::~Window() {
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

glm::ivec2 Window::size() const {
  glm::ivec2 s{0, 0};
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s{0, 0};
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

void Window::setVsync(bool on) {
  // Adaptive sync first (tears only when late), then plain sync.
  if (on) {
    // When the driver refuses both intervals, vsync_ ends up false although sync was asked for.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
  }
}

void Window::setFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace engine
