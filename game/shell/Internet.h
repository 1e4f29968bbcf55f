#pragma once
// The no-connection panel: shown, at every physics step, exactly while the
// device reports no network at all; MudaCena starts the app over at the
// loading scene.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class Internet : public engine::Behaviour {
 public:
  explicit Internet(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> Continuar;

  void MudaCena();

 protected:
  void FixedUpdate() override;
};

}  // namespace Ridcore
