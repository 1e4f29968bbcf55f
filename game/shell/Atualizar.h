#pragma once
// The update notice: shown once for each 1 stored under "message", which it
// resets to 0. Closing the notice is left to the scene.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class Atualizar : public engine::Behaviour {
 public:
  explicit Atualizar(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> atualizarPanel;

 protected:
  void Update() override;
};

}  // namespace Ridcore
