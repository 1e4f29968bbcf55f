#pragma once
// The game executable: one World with the game's content, run against the
// real clock (or unpaced with --fast) until the player quits. With a drive
// script it replays the script into the on-screen controls, prints one
// telemetry line per 0.5 s of game time to stdout and stops at its end.
// Headless with --audio-out it records the World's mixed sound to a WAV file.

#include <memory>
#include <optional>

#include "apps/game/ControlPad.h"
#include "apps/game/DriveScript.h"
#include "apps/game/DriveTelemetry.h"
#include "apps/game/GameOptions.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/World.h"
#include "engine/render/gl/RgbaImage.h"

namespace Ridcore {

class GameApp {
 public:
  explicit GameApp(GameOptions options);
  ~GameApp();

  // Returns the process exit code.
  int run();

  engine::World& world() { return *world_; }

 private:
  bool openFirstScene();
  bool shouldStop() const;
  int runHeadless();
  int runWindowed();
  void printTelemetry();
  // Opens --audio-out and routes the headless mix into it; false when the file cannot be made.
  bool startRecording();
  void stopRecording();
  void writeScreenshot(const std::string& file, const std::optional<engine::RgbaImage>& image);
  // One frame of the World, with the drive replay around it.
  void stepFrame(double dt);

  GameOptions options_;
  std::unique_ptr<engine::World> world_;
  std::optional<DriveScript> drive_;
  ControlPad* pad_ = nullptr;
  DriveTelemetry telemetry_;
  std::unique_ptr<engine::WavWriter> recording_;
};

}  // namespace Ridcore
