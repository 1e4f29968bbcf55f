#include "game/common/GameScripts.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Ridcore {

bool IsGameScript(const engine::Component& component) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name && std::string(name.get()).rfind("Ridcore::", 0) == 0;
}

engine::Behaviour* FirstGameScript(engine::GameObject& object) {
  for (const auto& component : object.components()) {
    auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
    if (behaviour && IsGameScript(*behaviour)) return behaviour;
  }
  return nullptr;
}

}  // namespace Ridcore
