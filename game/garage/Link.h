#pragma once
// The unlock button on a locked bike's panel: unlocks the bike the scene's
// carousel shows and opens `LinkToOpen`.

#include <string>

#include "engine/core/Behaviour.h"

namespace Ridcore {

class Link : public engine::Behaviour {
 public:
  explicit Link(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::string LinkToOpen;

  void UnlockMoto();
};

}  // namespace Ridcore
