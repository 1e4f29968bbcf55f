#pragma once
// Makes each pair's object active while an active object bears the pair's
// tag, and inactive again once none does.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <string>
#include <vector>

namespace Ridcore {

class ObjectActivatorByTag : public engine::Behaviour {
 public:
  explicit ObjectActivatorByTag(engine::GameObject& owner) : engine::Behaviour(owner) {}

  struct TargetObjectPair {
    std::string tagAlvo;
    engine::Handle<engine::GameObject> objetoAlvo;
  };
  std::vector<TargetObjectPair> targetObjects;

 protected:
  void Update() override;
};

}  // namespace Ridcore
