#pragma once
// Keeps one object active exactly while none of a list is active in the
// hierarchy (an empty list keeps it active).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>

namespace Ridcore {

class ControladorObjetos : public engine::Behaviour {
 public:
  explicit ControladorObjetos(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::Handle<engine::GameObject>> objetos1;
  engine::Handle<engine::GameObject> objeto2;

 protected:
  void Update() override;
};

}  // namespace Ridcore
