/*
 * Loads a riding scene that holds a CarregarMoto with three models and checks which of them is
 * active. The stored bike id goes in through prefs before the scene loads; the result is read from
 * the models' active flags, the selected index and the log.
 */
#include "game/garage/CarregarMoto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

struct CarregarMotoTest : ::testing::Test, testing::TestWorld {
  CarregarMotoTest() {
    scene(SceneIds::kRiding, [](engine::World& w) {
      auto& display = w.CreateGameObject("Vitrine").AddComponent<CarregarMoto>();
      for (int i = 0; i < 3; ++i) display.bike.push_back(w.CreateGameObject("Modelo" + std::to_string(i)));
    });
    scene(SceneIds::kMenu);
  }
  // Looked up on each call, because every open() loads the scene again.
  CarregarMoto& display() { return *world.FindObjectOfType<CarregarMoto>(); }
  std::vector<bool> shown() {
    std::vector<bool> out;
    for (const auto& model : display().bike) out.push_back(model->activeSelf());
    return out;
  }
  void open() {
    load(SceneIds::kRiding);
    frame();
  }
};

TEST_F(CarregarMotoTest, ShowsTheStoredBikeClampedToTheModels) {
  struct Case {
    bool stored;
    int value, shown;
  };
  // The case without a stored value must come first, as later ones leave theirs in prefs. With
  // three models, 5 becomes 2 and -1 becomes 0.
  for (const Case c : {Case{false, 0, 0}, Case{true, 2, 2}, Case{true, 5, 2}, Case{true, -1, 0}}) {
    SCOPED_TRACE(c.value);
    if (c.stored) prefs.SetInt(PrefKeys::kBikeId, c.value);
    log->clear();
    open();
    std::vector<bool> expected(3, false);
    expected[static_cast<size_t>(c.shown)] = true;
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(display().selectedBikeIndex, c.shown);
    // A warning is expected only when the value had to be clamped.
    EXPECT_EQ(log->contains("IdBike", engine::LogLevel::Warning), c.value != c.shown);
  }
}

TEST_F(CarregarMotoTest, SelectCharacterShowsOneModelAndMenuReturnsToTheMenu) {
  open();
  display().SelectCharacter(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  display().MENU();
  // The scene change is checked after a frame, not straight after the call.
  frame();
  EXPECT_EQ(activeScene(), SceneIds::kMenu);
}

}  // namespace
}  // namespace Ridcore
