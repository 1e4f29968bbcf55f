#pragma once
// Shows the bike model chosen under "IdBike" in a scene other than the menu,
// and offers a button back to the menu. A stored index outside `bike` is
// clamped with a warning.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class CarregarMoto : public engine::Behaviour {
 public:
  explicit CarregarMoto(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The bike models in carousel order.
  std::vector<engine::Handle<engine::GameObject>> bike;
  // The model shown.
  int32_t selectedBikeIndex = 0;

  // Hides every model, then shows model `index`.
  void SelectCharacter(int index);
  // Loads the menu.
  void MENU();

 protected:
  void Start() override;
};

}  // namespace Ridcore
