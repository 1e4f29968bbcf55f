#pragma once
// The menu's arrow / joystick choice: joyti stores 0 and setas 1 under
// "idcontros". The same choice is the riding controls' scheme, so each also
// stores it under "jm" (joystick 1, arrows 0), which the bike's on-screen
// controls read when they start.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class ADSMD : public engine::Behaviour {
 public:
  explicit ADSMD(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> ativaoudesativacontrolers;
  int idcontros = 0;

  void joyti();
  void setas();

 protected:
  void Start() override;
};

}  // namespace Ridcore
