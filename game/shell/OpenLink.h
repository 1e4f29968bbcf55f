#pragma once
// Opens a link given by a button's binding (http and https only; anything
// else is refused by the application).

#include <string>

#include "engine/core/Behaviour.h"

namespace Ridcore {

class OpenLink : public engine::Behaviour {
 public:
  explicit OpenLink(engine::GameObject& owner) : engine::Behaviour(owner) {}

  void OpenURL(const std::string& link);
};

}  // namespace Ridcore
