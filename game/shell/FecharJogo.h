#pragma once
// Quits the app when the back key (Escape) goes down, or from a button.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class FecharJogo : public engine::Behaviour {
 public:
  explicit FecharJogo(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Logs "Saiu do jogo" and asks the application to quit.
  void SairDoJogo();

 protected:
  void Update() override;
};

}  // namespace Ridcore
