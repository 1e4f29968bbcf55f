#pragma once
// Command line of the game executable.

#include <optional>
#include <string>
#include <vector>

namespace Ridcore {

struct GameOptions {
  bool headless = false;
  // Run unpaced (as fast as the CPU allows) instead of against the real clock.
  bool fast = false;
  // Scene to open first, by name or build index; the loading scene when empty.
  std::string scene;
  // Timed input script to replay.
  std::string driveFile;
  // Preferences file, memory only for ":memory:". When empty: the per-user
  // file, except for a drive run, which starts from a fresh store in memory
  // so that a script never reads or changes the player's own settings.
  std::string prefsPath;
  // Game-services address (also RIDCORE_SERVICES_URL).
  std::string servicesUrl;
  // Stop after this much game time / this many frames (0 = run until quit).
  double exitAfterSeconds = 0;
  long long exitAfterFrames = 0;
  // Random seed of the World (0 = from the clock).
  unsigned long long seed = 0;
  // Screenshot after this much game time into this file (windowed only).
  double screenshotAt = -1;
  std::string screenshotFile;
  // Quit once the screenshot is written.
  bool exitAfterScreenshot = false;
  // Headless: write the World's mixed sound to this WAV file (16-bit stereo).
  std::string audioOut;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool showHelp = false;
};

struct ParsedOptions {
  GameOptions options;
  std::string error;  // empty when the command line was valid
};

ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
// The preferences store a run opens: --prefs, else memory for a drive run,
// else empty (the player's own file).
std::string PrefsPathFor(const GameOptions& options);
std::string GameUsage();

}  // namespace Ridcore
