/*
 * Owns the world's preferences store, saves it on pause, quit and destruction, and forwards its
 * messages to the world's log. The store is memory-only until open gives it a path.
 */
#include "engine/prefs/PrefsSystem.h"

#include "engine/core/World.h"

namespace engine {

PrefsSystem::PrefsSystem(World& world) : world_(world), prefs_({}, logSink()) {
  onPause_ = world.application().pauseChanged.subscribe([this](bool paused) {
    if (paused) prefs_.Save();
  });
  onQuit_ = world.application().quitting.subscribe([this] { prefs_.Save(); });
}

PrefsSystem::~PrefsSystem() { prefs_.Save(); }

void PrefsSystem::open(const std::string& path) {
  // Pending changes go to the old path first, because the assignment discards the old store with
  // its values.
  prefs_.Save();
  prefs_ = PlayerPrefs(path, logSink());
}

PrefsLogSink PrefsSystem::logSink() {
  return [this](PrefsLogLevel level, std::string text) {
    switch (level) {
      case PrefsLogLevel::Info: world_.log().info(text); break;
      case PrefsLogLevel::Warning: world_.log().warning(text); break;
      case PrefsLogLevel::Error: world_.log().error(text); break;
    }
  };
}

PlayerPrefs& Prefs(World& world) { return world.system<PrefsSystem>().prefs(); }

}  // namespace engine
