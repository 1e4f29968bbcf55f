#pragma once
// On the HUD's respawn button: puts this peer's own fallen rider back on the
// bike. The rider is searched for while the button is shown and its last
// one is gone (before the local bike spawns, after it was replaced).

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class MotoAnimController;

class Respawn : public engine::Behaviour {
 public:
  explicit Respawn(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Bound to the button's click; does nothing before the rider is found.
  void RespawnPlayer();

  MotoAnimController* rider() const { return mac_.get(); }

 protected:
  void Update() override;

 private:
  engine::Handle<MotoAnimController> mac_;
};

}  // namespace Ridcore
