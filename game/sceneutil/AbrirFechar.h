#pragma once
// Show and hide operations for scene controls, on the object they pass.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Ridcore {

class AbrirFechar : public engine::Behaviour {
 public:
  explicit AbrirFechar(engine::GameObject& owner) : engine::Behaviour(owner) {}

  void showIt(engine::GameObject& object) { object.SetActive(true); }
  void hideIt(engine::GameObject& object) { object.SetActive(false); }
};

}  // namespace Ridcore
