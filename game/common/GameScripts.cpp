/*
 * Recognises the game's components by the namespace in their run-time type name, and filters an
 * object's behaviours with that test.
 */
#include "game/common/GameScripts.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Ridcore {

bool IsGameScript(const engine::Component& component) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the free deleter. A failed demangling
  // counts as not a game script.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                                   &std::free);
  // rfind from position 0 tests the prefix only: "Ridcore::HoldStill" passes, "engine::Rigidbody"
  // does not.
  return status == 0 && name && std::string(name.get()).rfind("Ridcore::", 0) == 0;
}

std::vector<engine::Behaviour*> GameScriptsOn(const engine::GameObject& object) {
  std::vector<engine::Behaviour*> scripts;
  for (engine::Behaviour* behaviour : object.GetComponents<engine::Behaviour>()) {
    if (IsGameScript(*behaviour)) scripts.push_back(behaviour);
  }
  return scripts;
}

engine::Behaviour* FirstGameScript(engine::GameObject& object) {
  const std::vector<engine::Behaviour*> scripts = GameScriptsOn(object);
  return scripts.empty() ? nullptr : scripts.front();
}

}  // namespace Ridcore
