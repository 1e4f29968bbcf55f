#pragma once
// The game on a desktop: a window with the GL renderer, the sound card and
// the window's input around a World. Each runFrame():
//   1. hands the window's events to the World: input through its
//      InputDriver (screen size included), focus / pause / quit to its
//      application; applies the input module's cursor lock and visibility;
//   2. steps the World;
//   3. draws the cameras' scene and the overlay canvases, then the
//      immediate-mode GUI's windows through Dear ImGui;
//   4. takes a due screenshot (and quits after it when asked);
//   5. tops the sound card's queue up from the World's audio mixer;
//   6. shows the frame, then waits out the rest of its slot at the World's
//      target frame rate (60 unless set), with or without vertical sync.
// A World is attached on its first frame (the sound device takes over its
// mixer from then on); a runner drives one World at a time.

#include <chrono>
#include <memory>
#include <optional>

#include "engine/render/gl/CanvasDrawListBuilder.h"
#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/RgbaImage.h"
#include "engine/render/gl/SceneDrawListBuilder.h"
#include "engine/render/gl/WorldTextDrawListBuilder.h"
#include "engine/window/AudioDevice.h"
#include "engine/window/EventPump.h"
#include "engine/window/FramePacer.h"
#include "engine/window/GuiImGuiRenderer.h"
#include "engine/window/ImGuiLayer.h"
#include "engine/window/InputBridge.h"
#include "engine/window/ScreenshotSchedule.h"
#include "engine/window/Window.h"
#include "engine/window/WindowedRunnerSettings.h"

namespace engine {

class World;

class WindowedRunner {
 public:
  // Opens the window (throws SdlError without a display) and the renderer
  // (GlError / FontError). A missing sound card is logged on the first
  // frame and the game runs silent.
  explicit WindowedRunner(const WindowedRunnerSettings& settings = {});
  ~WindowedRunner();
  WindowedRunner(const WindowedRunner&) = delete;
  WindowedRunner& operator=(const WindowedRunner&) = delete;

  // One frame with the real time since the previous one. False once the
  // application has been asked to quit.
  bool runFrame(World& world);
  // One frame advancing the World by `realDelta` seconds.
  bool runFrame(World& world, double realDelta);

  void setScreenshot(const ScreenshotRequest& request) { screenshot_ = ScreenshotSchedule(request); }
  // Keeps a copy of the next drawn frame (taken before it is shown).
  void captureNextFrame() { captureNext_ = true; }
  const std::optional<RgbaImage>& lastCapture() const { return capture_; }

  Window& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  const FrameDrawList& lastDrawList() const { return frame_; }
  bool hasSound() const { return audio_ != nullptr; }

 private:
  void attach(World& world);
  void applyCursor(World& world);
  void buildFrame(World& world, const glm::ivec2& drawable);
  void drawGui(World& world, const glm::ivec2& drawable);
  void takeScreenshot(World& world, const RgbaImage& image);

  WindowedRunnerSettings settings_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<ImGuiLayer> imgui_;
  std::unique_ptr<AudioDevice> audio_;
  World* attached_ = nullptr;
  std::unique_ptr<InputBridge> input_;
  EventPump pump_;
  SceneDrawListBuilder scene_;
  std::unique_ptr<CanvasDrawListBuilder> canvases_;
  std::unique_ptr<WorldTextDrawListBuilder> worldTexts_;
  GuiImGuiRenderer gui_;
  FrameDrawList frame_;
  ScreenshotSchedule screenshot_;
  bool captureNext_ = false;
  std::optional<RgbaImage> capture_;
  bool relativeMouse_ = false;
  bool cursorShown_ = true;
  std::chrono::steady_clock::time_point lastFrame_;
  FramePacer pacer_;
};

}  // namespace engine
