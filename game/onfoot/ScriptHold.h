#pragma once
// Keeps the game's own components on an object switched off while any
// reason holds them: the scripts' counterpart of HoldStill.
//
// The first reason switches every game component on the object (its own,
// not its children's) off and remembers each one's state; the last reason
// to let go gives each exactly that state back. So two switches holding one
// bike (parking and a scene's lock) can let go in any order: neither turns
// the bike's controller back on under the other, nor leaves it off after
// both, and a component that was off before the first hold stays off.
//
// The record lives on the object as a component, so it dies with it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class ScriptHold : public engine::Component {
 public:
  explicit ScriptHold(engine::GameObject& owner) : Component(owner) {}

  // Adds `reason` (idempotent); the first one switches the scripts off.
  static void hold(engine::GameObject& object, std::string_view reason);
  // Removes `reason` (no-op when absent); after the last one every script
  // gets its state from before the first hold.
  static void release(engine::GameObject& object, std::string_view reason);
  // Whether `reason` holds the object; with an empty reason, whether any does.
  static bool isHeld(const engine::GameObject& object, std::string_view reason = {});

 private:
  struct Prior {
    engine::Handle<engine::Behaviour> script;
    bool enabled;
  };

  std::vector<std::string> reasons_;
  std::vector<Prior> prior_;
};

}  // namespace Ridcore
