/*
 * Keeps the carousel's position and unlocks in step between the bike list, the scene objects and
 * the preferences. MoveIndex does the display work, and Start and UnlockMoto call it with 0 to
 * refresh the current bike. The unlock flags must be up to date before that call, because the
 * locked state is worked out from them.
 */
#include "game/garage/MotosSelecionar.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/text/BoolText.h"
#include "engine/ui/Button.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/garage/StoredBikeIndex.h"

namespace Ridcore {

namespace {

constexpr int kTargetFrameRate = 60;

}  // namespace

// Bike 3 gives "bikeUnlocked3". The key follows the list position, so reordering the bikes would
// hand stored unlocks to other bikes.
std::string MotosSelecionar::UnlockedKey(int index) {
  return PrefKeys::kBikeUnlockedPrefix + std::to_string(index);
}

void MotosSelecionar::Start() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  for (size_t i = 0; i < bikes.size(); ++i) {
    bikes[i].isUnlocked = prefs.GetInt(UnlockedKey(static_cast<int>(i)), 0) == 1;
  }
  // A chosen bike that is no longer listed would fail the riding scene too: store it clamped.
  if (prefs.HasKey(PrefKeys::kBikeId)) {
    prefs.SetInt(PrefKeys::kBikeId, StoredBikeIndex(world(), PrefKeys::kBikeId, bikes.size()));
  }
  SelectedIndexBike = StoredBikeIndex(world(), PrefKeys::kSelected, bikes.size());
  MoveIndex(0);
  world().time().setTargetFrameRate(kTargetFrameRate);
}

void MotosSelecionar::SetShown(int index, bool shown) {
  bikes[static_cast<size_t>(index)].bikeObj->SetActive(shown);
}

void MotosSelecionar::MoveIndex(int amount) {
  if (bikes.empty()) {
    world().log().warning("MotosSelecionar: nenhuma moto na lista.");
    return;
  }
  const int last = static_cast<int>(bikes.size()) - 1;
  // SelectedIndexBike is public and may hold any value, so it is clamped before use. With five
  // bikes `last` is 4: from 4, a step of +1 gives 5, which is out of range, and `next` returns to
  // 4.
  const int old = std::clamp(SelectedIndexBike, 0, last);
  int next = old + amount;
  if (next < 0 || next > last) next = old;
  SelectedIndexBike = next;
  world().log().info(std::to_string(old));

  // Hide first, then show: when both indices are equal, the reverse order would leave the bike
  // hidden.
  SetShown(old, false);
  SetShown(next, true);
  for (const auto& panel : SubscribePanels) panel->SetActive(false);

  const Bike& bike = bikes[static_cast<size_t>(next)];
  // A bike that needs no unlocking is never locked, even though its isUnlocked is usually false.
  const bool locked = bike.needToUnlock && !bike.isUnlocked;
  world().log().info(engine::BoolText(locked));
  if (bike.PanelSelected >= 0 && static_cast<size_t>(bike.PanelSelected) < SubscribePanels.size()) {
    // All panels were just switched off, so this one comes back only for a locked bike.
    SubscribePanels[static_cast<size_t>(bike.PanelSelected)]->SetActive(locked);
  } else {
    world().log().warning("MotosSelecionar: painel " + std::to_string(bike.PanelSelected) + " da moto " +
                          std::to_string(next) + " fora da lista de painéis.");
  }
  if (auto* button = SelectBtn->GetComponent<engine::Button>()) button->setEnabled(!locked);
  engine::Prefs(world()).SetInt(PrefKeys::kSelected, next);
}

void MotosSelecionar::MotoSelect() { engine::Prefs(world()).SetInt(PrefKeys::kBikeId, SelectedIndexBike); }

void MotosSelecionar::PlayGame() {
  engine::Prefs(world()).SetInt(PrefKeys::kMode, 2);
  world().scenes().LoadScene(SceneIds::kRiding);
}

void MotosSelecionar::UnlockMoto(const std::string& link) {
  world().log().info("Unlocked!");
  if (bikes.empty()) return;
  // Clamped as in MoveIndex, so the bike unlocked is the one on show.
  const int index = std::clamp(SelectedIndexBike, 0, static_cast<int>(bikes.size()) - 1);
  bikes[static_cast<size_t>(index)].isUnlocked = true;
  engine::Prefs(world()).SetInt(UnlockedKey(index), 1);
  // Runs after the flag is set, so the locked panel disappears and the select button is enabled at
  // once.
  MoveIndex(0);
  world().application().OpenURL(link);
}

}  // namespace Ridcore
