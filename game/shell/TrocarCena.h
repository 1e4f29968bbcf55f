#pragma once
// The scene-switch button's handler: loads the scene named "CenaPlay",
// replacing the current one. NomeDaCena is kept for the scene's data and
// not used.

#include <string>

#include "engine/core/Behaviour.h"

namespace Ridcore {

class TrocarCena : public engine::Behaviour {
 public:
  explicit TrocarCena(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::string NomeDaCena;

  void SwitchScene();
};

}  // namespace Ridcore
