/*
 * Owns one ImGui context and its two backends. The constructor creates the context first, then the
 * platform backend, then the renderer, and the destructor undoes this in reverse. Between them,
 * events go through takeEvent() and inFrame_ keeps beginFrame() and endFrame() paired.
 */
#include "engine/window/ImGuiLayer.h"

#include <filesystem>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/render/gl/GlObject.h"
#include "engine/window/Window.h"

namespace engine {

ImGuiLayer::ImGuiLayer(const Window& window, const std::string& fontPath, float fontSize) {
  IMGUI_CHECKVERSION();
  // Kept so that a failed start can put it back; the destructor does not run when the constructor
  // throws.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::error_code ignored;
  // The error_code overload reports failure as false instead of throwing; without the file, ImGui
  // falls back on its built-in font.
  if (std::filesystem::exists(fontPath, ignored)) {
    io.Fonts->AddFontFromFileTTF(fontPath.c_str(), fontSize, nullptr, io.Fonts->GetGlyphRangesDefault());
  }
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous);
    throw GlError("Dear ImGui SDL2 backend failed to start");
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous);
    throw GlError("Dear ImGui OpenGL3 backend failed to start");
  }
}

ImGuiLayer::~ImGuiLayer() {
  ImGui::SetCurrentContext(context_);
  // Closes a frame left open without drawing it.
  if (inFrame_) ImGui::EndFrame();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

bool ImGuiLayer::takeEvent(const SDL_Event& event) {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
  // ImGui updates these flags in NewFrame, so they reflect the latest frame begun.
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void ImGuiLayer::beginFrame() {
  ImGui::SetCurrentContext(context_);
  if (inFrame_) return;
  // Both backends go first, because NewFrame uses the display size and time step the platform
  // backend sets.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  inFrame_ = true;
}

void ImGuiLayer::endFrame() {
  ImGui::SetCurrentContext(context_);
  if (!inFrame_) return;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  inFrame_ = false;
}

}  // namespace engine
