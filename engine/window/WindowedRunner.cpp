/*
 * Runs a World's frame in a fixed order around the objects that share the window's GL context.
 * attach() comes first, because it creates the input bridge that the event sink and the later
 * steps use. The drawable size is read once, before events are pumped, and passed to input, draw
 * list, GUI and framebuffer read, so they agree within a frame. Debug GUI and sound are optional,
 * and a null pointer skips them.
 */
#include "engine/window/WindowedRunner.h"

#include <SDL.h>

#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/Gui.h"
#include "engine/window/SdlError.h"

namespace engine {

// Members initialise in declaration order, so the window's context exists before the renderer,
// whose font both builders take.
WindowedRunner::WindowedRunner(const WindowedRunnerSettings& settings)
    : settings_(settings),
      window_(std::make_unique<Window>(settings.window)),
      renderer_(std::make_unique<GlRenderer>(settings.renderer)),
      canvases_(std::make_unique<CanvasDrawListBuilder>(renderer_->font())),
      worldTexts_(std::make_unique<WorldTextDrawListBuilder>(renderer_->font())),
      lastFrame_(std::chrono::steady_clock::now()) {
  if (settings_.debugGui) {
    imgui_ = std::make_unique<ImGuiLayer>(*window_, settings_.renderer.fontPath, settings_.debugGuiFontSize);
    pump_.setInterceptor([this](const SDL_Event& e) { return imgui_->takeEvent(e); });
  }
  // The bridge appears later, in attach(), so the sink checks input_ on each event and follows a
  // change of World.
  pump_.setInputSink([this](const InputEvent& e) {
    if (input_) input_->deliver(e);
  });
}

// GL objects go before the window's context; the sound before SDL's audio.
WindowedRunner::~WindowedRunner() {
  audio_.reset();
  imgui_.reset();
  worldTexts_.reset();
  canvases_.reset();
  renderer_.reset();
  window_.reset();
}

// The first delta runs from construction, as the constructor sets lastFrame_.
bool WindowedRunner::runFrame(World& world) {
  const auto now = std::chrono::steady_clock::now();
  const double delta = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  return runFrame(world, delta);
}

void WindowedRunner::attach(World& world) {
  if (attached_ == &world) return;
  attached_ = &world;
  input_ = std::make_unique<InputBridge>(world);
  // Canvases are laid out by their updater; what is drawn needs it running.
  world.system<CanvasUpdater>();
  // The device is kept when the World changes. After a failure, opening is tried again when a
  // different World is attached, not every frame.
  if (settings_.sound && !audio_) {
    try {
      audio_ = std::make_unique<AudioDevice>(settings_.audio);
    } catch (const SdlError& e) {
      world.log().warning(std::string("no sound output, running silent: ") + e.what());
    }
  }
  if (audio_) {
    AudioSystem& mixer = world.system<AudioSystem>();
    mixer.setAutoRender(false);
    mixer.setSampleRate(audio_->sampleRate());
  }
}

void WindowedRunner::applyCursor(World& world) {
  const Input& input = world.system<Input>();
  const bool relative = input.cursorLockState() == CursorLockMode::Locked;
  if (relative != relativeMouse_) {
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    relativeMouse_ = relative;
  }
  if (input.cursorVisible() != cursorShown_) {
    SDL_ShowCursor(input.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = input.cursorVisible();
  }
}

bool WindowedRunner::runFrame(World& world, double realDelta) {
  attach(world);
  const glm::ivec2 drawable = window_->drawableSize();
  pump_.setSizes(window_->size(), drawable);
  input_->setScreenSize(drawable.x, drawable.y);
  pump_.pump(world);
  // A quit found among the events ends here, before the World steps or anything is drawn.
  if (world.application().quitRequested()) return false;
  applyCursor(world);

  world.step(realDelta);
  input_->endFrame();

  buildFrame(world, drawable);
  renderer_->render(frame_);
  drawGui(world, drawable);

  const bool screenshotDue = screenshot_.due(world.time().time());
  // Pixels are read before swap(), which leaves the back buffer undefined. One read serves both
  // requests, and the file is written first because the capture then moves the image away.
  if (screenshotDue || captureNext_) {
    RgbaImage image = readFramebuffer(drawable.x, drawable.y);
    if (screenshotDue) takeScreenshot(world, image);
    if (captureNext_) capture_ = std::move(image);
    captureNext_ = false;
  }
  if (audio_) {
    audio_->feed([&world](float* out, int frames, int channels) {
      world.system<AudioSystem>().render(out, static_cast<size_t>(frames), channels);
    });
  }
  window_->swap();
  if (settings_.paceFrames) {
    // Measured after swap(), so time spent blocked on vertical sync counts towards the slot and
    // isn't waited twice.
    const auto wait = pacer_.delayAfter(std::chrono::steady_clock::now(), world.time().targetFrameRate());
    if (wait > std::chrono::steady_clock::duration::zero()) std::this_thread::sleep_for(wait);
  }
  return !world.application().quitRequested();
}

void WindowedRunner::buildFrame(World& world, const glm::ivec2& drawable) {
  frame_.clear();
  frame_.width = drawable.x;
  frame_.height = drawable.y;
  scene_.build(world, frame_);
  worldTexts_->build(world, frame_);
  canvases_->build(world.system<CanvasUpdater>().CollectDrawCommands(), frame_);
}

void WindowedRunner::drawGui(World& world, const glm::ivec2& drawable) {
  if (!imgui_) return;
  imgui_->beginFrame();
  if (const Gui* gui = world.findSystem<Gui>()) {
    // A 1280-point window with 2560 drawable pixels gives 0.5. The max avoids dividing by zero
    // when the drawable has no width.
    const float pointsPerPixel = static_cast<float>(window_->size().x) / static_cast<float>(std::max(drawable.x, 1));
    gui_.draw(gui->commands(), pointsPerPixel,
              [this](const TextureSource& texture) { return renderer_->textureName(texture); });
  }
  imgui_->endFrame();
}

void WindowedRunner::takeScreenshot(World& world, const RgbaImage& image) {
  const ScreenshotRequest& request = screenshot_.request();
  if (writePng(request.file, image)) {
    world.log().info("screenshot written to " + request.file);
  } else {
    world.log().error("could not write screenshot " + request.file);
  }
  // Quits even when writing failed; runFrame's final check then returns false.
  if (request.exitAfter) world.application().Quit();
}

}  // namespace engine
