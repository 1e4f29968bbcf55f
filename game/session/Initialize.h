#pragma once
// Services start-up of the menu: when it starts, initialises the game
// services and then signs the player in anonymously. A failure of either
// step is logged and ends the start-up; nothing else depends on it
// finishing (the lobby browser waits for the sign-in by itself).

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Ridcore {

class Initialize : public engine::Behaviour {
 public:
  explicit Initialize(engine::GameObject& owner) : engine::Behaviour(owner) {}

 protected:
  void Start() override;

 private:
  engine::Routine StartServices();
};

}  // namespace Ridcore
