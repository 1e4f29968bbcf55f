#pragma once
// Dear ImGui on the game window: its SDL2 platform and OpenGL 3 renderer
// backends, the DejaVu font (Latin-1, so Portuguese text draws), and no
// settings file on disk. Debug windows are drawn after the game's frame, on
// top of it, and can be dragged with the mouse.
//
// ImGui keeps a current context per process; every entry point here makes
// this layer's context current first, so two layers never mix.

#include <string>

#include <SDL_events.h>

struct ImGuiContext;

namespace engine {

class Window;

class ImGuiLayer {
 public:
  // Needs the window's GL context current; throws GlError when the backends fail.
  ImGuiLayer(const Window& window, const std::string& fontPath, float fontSize);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Feeds an event to the GUI; true when the GUI keeps its pointer or
  // keyboard input from the game (a press over one of its windows, typing
  // into one of its fields).
  bool takeEvent(const SDL_Event& event);

  // Brackets the ImGui calls of one frame; endFrame draws them.
  void beginFrame();
  void endFrame();

  ImGuiContext* context() const { return context_; }

 private:
  ImGuiContext* context_ = nullptr;
  bool inFrame_ = false;
};

}  // namespace engine
