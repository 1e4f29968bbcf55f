#include "game/common/GameScripts.h"

#include <string>

namespace Ridcore {

bool IsGameScript(const engine::Component& component) { return component.typeName().rfind("Ridcore::", 0) == 0; }

engine::Behaviour* FirstGameScript(engine::GameObject& object) {
  for (const auto& component : object.components()) {
    auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
    if (behaviour && IsGameScript(*behaviour)) return behaviour;
  }
  return nullptr;
}

}  // namespace Ridcore
