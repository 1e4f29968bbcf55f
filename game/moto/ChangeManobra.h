#pragma once
// A control that chooses a trick on the local bike: `SetManobra` writes
// `manobra` to the bike's ManobrasController (-1 clears the trick). A number
// outside the bike's tricks is refused with a logged warning.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class ChangeManobra : public engine::Behaviour {
 public:
  explicit ChangeManobra(engine::GameObject& owner) : engine::Behaviour(owner) {}

  int manobra = -1;

  void SetManobra();
};

}  // namespace Ridcore
