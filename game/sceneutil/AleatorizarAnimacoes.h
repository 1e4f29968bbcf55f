#pragma once
// Shows one object of a list, drawn at random when the component is
// created (from the World's seeded random source); the others are left as
// they are.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>

namespace Ridcore {

class AleatorizarAnimacoes : public engine::Behaviour {
 public:
  explicit AleatorizarAnimacoes(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::Handle<engine::GameObject>> Animations;

 protected:
  void Awake() override;
};

}  // namespace Ridcore
