#pragma once
// Two optional buttons that enable and disable the first of the game's own
// components on an object (in the object's component order); that
// component starts disabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class AtivarRocam : public engine::Behaviour {
 public:
  explicit AtivarRocam(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> botaoAtivar;
  engine::Handle<engine::Button> botaoDesativar;
  engine::Handle<engine::GameObject> objetoComScript;
  engine::Handle<engine::Behaviour> scriptParaControlar;  // found at start

  void AtivarScript();
  void DesativarScript();

 protected:
  void Start() override;
};

}  // namespace Ridcore
