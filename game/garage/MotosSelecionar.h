#pragma once
// The menu's bike carousel. It shows one showroom bike at a time and moves
// by signed steps without wrapping (a step that would leave the list does
// not move at all). A bike that needs unlocking and is not unlocked shows
// its locked panel and disables the select button. Select stores "IdBike";
// play stores "Mode" 2 (offline) and loads the riding scene, riding whatever
// "IdBike" holds. The position is kept under "Selected" and unlocks under
// "bikeUnlocked" + index.
//
// Stored indices outside the current list (a list made shorter), and a
// PanelSelected outside SubscribePanels, are clamped or skipped with a
// warning instead of failing at every menu start.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/garage/Bike.h"

namespace Ridcore {

class MotosSelecionar : public engine::Behaviour {
 public:
  explicit MotosSelecionar(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  // The bikes in carousel order; index i is bike i everywhere ("IdBike", the
  // riding scene's bike templates).
  std::vector<Bike> bikes;
  // The bike shown; replaced at start by the stored "Selected".
  int32_t SelectedIndexBike = 0;
  // The locked-bike panels.
  std::vector<engine::Handle<engine::GameObject>> SubscribePanels;
  // The object carrying the select button.
  engine::Handle<engine::GameObject> SelectBtn;

  // ---- Controls ----
  void MoveIndex(int amount);
  void MotoSelect();
  void PlayGame();
  // Unlocks the shown bike, then opens `link`.
  void UnlockMoto(const std::string& link);

  static std::string UnlockedKey(int index);

 protected:
  void Start() override;

 private:
  void SetShown(int index, bool shown);
};

}  // namespace Ridcore
