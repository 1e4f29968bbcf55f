/*
 * Builds the World, opens the first scene and drives frames until something asks to stop. The
 * constructor prepares log, random seed, preferences and content; run() then loads the drive
 * script and scene before it chooses the windowed or the headless loop. In both loops a frame
 * applies due script actions, steps the World and prints telemetry, in that order. A stop request
 * is polled between frames, so a frame that has begun is finished first.
 */
#include "apps/game/GameApp.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "apps/game/DisplayChoice.h"
#include "content/GameContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/window/WindowedOptions.h"
#include "engine/window/WindowedRunner.h"

namespace Ridcore {

namespace {

// A signal handler may do very little, so it just sets this flag, of the type the language allows
// for that; shouldStop reads it.
volatile std::sig_atomic_t gInterrupted = 0;

void OnSignal(int) { gInterrupted = 1; }

}  // namespace

GameApp::GameApp(GameOptions options) : options_(std::move(options)), world_(std::make_unique<engine::World>()) {
  world_->log().addSink(std::make_shared<engine::ConsoleLogSink>());
  // Seed 0 stands for "not chosen" and takes the clock instead, so such runs differ from one
  // another.
  const auto seed = options_.seed != 0 ? options_.seed
                                        : static_cast<unsigned long long>(
                                              std::chrono::steady_clock::now().time_since_epoch().count());
  world_->random().seed(seed);
  const std::string chosen = PrefsPathFor(options_);
  const std::string prefsPath = chosen.empty() ? engine::PlayerPrefs::defaultPath() : chosen;
  world_->system<engine::PrefsSystem>().open(prefsPath);
  RegisterGameContent(*world_, ContentSettings{options_.servicesUrl});
}

GameApp::~GameApp() = default;

bool GameApp::openFirstScene() {
  engine::SceneManager& scenes = world_->scenes();
  if (options_.scene.empty()) {
    scenes.LoadScene(0);
    return true;
  }
  int index = -1;
  auto [ptr, ec] = std::from_chars(options_.scene.data(), options_.scene.data() + options_.scene.size(), index);
  // The text counts as an index only if all of it is a number: "3" is scene 3, while "3D" is
  // looked up as a name.
  if (ec == std::errc() && ptr == options_.scene.data() + options_.scene.size()) {
    if (!scenes.hasScene(index)) return false;
    scenes.LoadScene(index);
  } else {
    scenes.LoadScene(options_.scene);
  }
  // Loading by name gives no result here, so a name that led to no pending load is reported as a
  // failure.
  return scenes.hasPendingLoad();
}

bool GameApp::shouldStop() const {
  if (gInterrupted || world_->application().quitRequested()) return true;
  if (drive_ && drive_->ended()) return true;
  // A limit of zero or less means no limit, for seconds and for frames. The seconds are game time,
  // which with --fast can pass quicker than real time.
  if (options_.exitAfterSeconds > 0 && world_->time().time() >= options_.exitAfterSeconds) return true;
  if (options_.exitAfterFrames > 0 && static_cast<long long>(world_->time().frameCount()) >= options_.exitAfterFrames)
    return true;
  return false;
}

// Gives 2 when the drive script, the scene or the sound file cannot be opened, and 0 after a
// normal run.
int GameApp::run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (!options_.driveFile.empty()) {
    DriveScript script;
    std::string error;
    if (!DriveScript::Load(options_.driveFile, script, error)) {
      world_->log().error("Drive script: " + error);
      return 2;
    }
    drive_ = std::move(script);
    // Set together with drive_, so code that has checked drive_ can use pad_ without a check of
    // its own.
    pad_ = &world_->system<ControlPad>();
    std::printf("%s\n", DriveTelemetry::Header().c_str());
  }
  if (!openFirstScene()) {
    world_->log().error("No scene named or numbered '" + options_.scene + "'");
    return 2;
  }
  if (!options_.headless && engine::displayAvailable()) {
    if (!options_.audioOut.empty()) world_->log().warning("--audio-out records headless runs only");
    return runWindowed();
  }
  if (!options_.headless) world_->log().info("No display: running headless");
  return runHeadless();
}

bool GameApp::startRecording() {
  if (options_.audioOut.empty()) return true;
  engine::AudioSystem& audio = world_->system<engine::AudioSystem>();
  try {
    recording_ = std::make_unique<engine::WavWriter>(options_.audioOut, audio.outputChannels, audio.sampleRate());
  } catch (const std::exception& e) {
    world_->log().error(e.what());
    return false;
  }
  audio.setAutoRender(true);
  // The callback holds a bare pointer to the writer, so it must be removed before the writer is
  // destroyed.
  audio.output = [wav = recording_.get()](const float* samples, size_t frames, int) { wav->write(samples, frames); };
  return true;
}

void GameApp::stopRecording() {
  if (!recording_) return;
  // Disconnect first, then close and reset: otherwise the audio system could still write into a
  // closed or deleted file.
  world_->system<engine::AudioSystem>().output = nullptr;
  recording_->close();
  world_->log().info("sound written to " + options_.audioOut + " (" + std::to_string(recording_->framesWritten()) +
                     " frames)");
  recording_.reset();
}

int GameApp::runWindowed() {
  engine::WindowedRunnerSettings settings;
  settings.window.width = options_.width;
  settings.window.height = options_.height;
  settings.window.fullScreen = options_.fullscreen;
  settings.window.vsync = options_.vsync;
  std::unique_ptr<engine::WindowedRunner> runner;
  PinWindowToTheDisplay();
  try {
    runner = std::make_unique<engine::WindowedRunner>(settings);
  } catch (const std::exception& e) {
    world_->log().error(std::string("Cannot open the window on this display, running headless: ") + e.what());
    // Falls back to the complete headless run, so --audio-out does record in this case.
    return runHeadless();
  }
  if (options_.screenshotAt >= 0) {
    runner->setScreenshot({options_.screenshotAt, options_.screenshotFile, options_.exitAfterScreenshot});
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!shouldStop()) {
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    std::optional<std::string> shot;
    if (drive_) {
      // Touches are injected before the frame so that the frame can react to them. The capture has
      // to be requested before runFrame too, as the picture is fetched right after it.
      drive_->applyDue(world_->time().time(), *world_, *pad_);
      shot = drive_->takeScreenshotRequest();
      if (shot) runner->captureNextFrame();
    }
    if (!runner->runFrame(*world_, dt)) break;
    if (shot) writeScreenshot(*shot, runner->lastCapture());
    printTelemetry();
  }
  // The loop may have ended through a signal, a limit or the script, without the application
  // having been told to quit.
  if (!world_->application().quitRequested()) world_->application().Quit();
  return 0;
}

int GameApp::runHeadless() {
  if (!startRecording()) return 2;
  using Clock = std::chrono::steady_clock;
  const double frame = 1.0 / 60.0;
  auto next = Clock::now();
  while (!shouldStop()) {
    stepFrame(frame);
    if (!options_.fast) {
      // The deadline advances from the previous deadline, not from the present time, so late
      // wake-ups do not add up. After a 40 ms frame the deadline is about 23 ms behind, and the
      // next frames run without sleeping until it is caught up.
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
      std::this_thread::sleep_until(next);
    }
  }
  if (!world_->application().quitRequested()) world_->application().Quit();
  stopRecording();
  return 0;
}

void GameApp::stepFrame(double dt) {
  if (drive_) {
    drive_->applyDue(world_->time().time(), *world_, *pad_);
    if (auto shot = drive_->takeScreenshotRequest()) world_->log().warning("no window to take " + *shot + " from");
  }
  world_->step(dt);
  printTelemetry();
}

void GameApp::writeScreenshot(const std::string& file, const std::optional<engine::RgbaImage>& image) {
  if (image && engine::writePng(file, *image)) {
    world_->log().info("screenshot written to " + file);
  } else {
    world_->log().error("could not write screenshot " + file);
  }
}

void GameApp::printTelemetry() {
  if (!drive_) return;
  if (auto line = telemetry_.sample(*world_)) {
    std::printf("%s\n", line->c_str());
    // Flushed per line so that a program reading through a pipe sees the telemetry as it happens.
    std::fflush(stdout);
  }
}

}  // namespace Ridcore
