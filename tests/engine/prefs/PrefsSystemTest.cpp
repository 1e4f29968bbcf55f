/*
 * Checks that pausing and quitting the application write preferences that nobody saved explicitly,
 * and that two worlds share no keys. The first test reads back through a separate store on the
 * same path, so only values that reached the file count.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"

using namespace engine;

namespace {

// The process id keeps parallel runs apart, and removing a leftover database makes each test start
// empty.
std::string TempDbPath(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("ridcore-prefs-system-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  return path.string();
}

}  // namespace

TEST(PrefsSystemTest, PauseAndQuitSaveWhatWritersLeftUnsaved) {
  const std::string path = TempDbPath("pause.db");
  {
    World world;
    world.system<PrefsSystem>().open(path);
    Prefs(world).SetInt("jm", 0);
    world.application().setPaused(true);
    // The file already holds the value while the app sits in the background.
    PlayerPrefs reader(path);
    EXPECT_EQ(reader.GetInt("jm", 1), 0);
    world.application().setPaused(false);
    Prefs(world).SetString("playername", "Zé");
    world.application().Quit();
  }
  PlayerPrefs reopened(path);
  EXPECT_EQ(reopened.GetString("playername"), "Zé");
}

TEST(PrefsSystemTest, EachWorldHasItsOwnStore) {
  World a, b;
  Prefs(a).SetInt("Mode", 2);
  EXPECT_FALSE(Prefs(b).HasKey("Mode"));
}
