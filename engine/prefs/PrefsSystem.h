#pragma once
// The World's preferences store: one PlayerPrefs per World, logged through
// the World's log and saved when the application pauses or quits (most
// writers never call Save themselves).
//
// The store is in memory until open() names a file; the game app opens the
// per-user file (or the path given on its command line), tests stay in memory.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

class World;

class PrefsSystem : public WorldSystem {
 public:
  explicit PrefsSystem(World& world);
  ~PrefsSystem() override;

  // Replaces the store with the one backed by `path` (saving the old one first).
  void open(const std::string& path);
  PlayerPrefs& prefs() { return prefs_; }

 private:
  PrefsLogSink logSink();

  World& world_;
  PlayerPrefs prefs_;
  Subscription onPause_;
  Subscription onQuit_;
};

// Shorthand for world.system<PrefsSystem>().prefs().
PlayerPrefs& Prefs(World& world);

}  // namespace engine
