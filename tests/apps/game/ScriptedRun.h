#pragma once
// Test support: the options of a headless, unpaced game run that replays one
// of the bundled drive scripts in a scene, with fresh preferences in memory,
// a fixed seed, and a time limit far beyond the script's end.

#include <string>

#include "apps/game/GameOptions.h"

namespace Ridcore::gametest {

inline GameOptions ScriptedRun(const std::string& scene, const std::string& script) {
  GameOptions options;
  options.headless = true;
  options.fast = true;
  options.scene = scene;
  options.driveFile = std::string(RIDCORE_SOURCE_DIR) + "/content/drive/" + script;
  options.prefsPath = ":memory:";
  options.exitAfterSeconds = 120;  // a safety net; the scripts end long before
  options.seed = 1;
  return options;
}

}  // namespace Ridcore::gametest
