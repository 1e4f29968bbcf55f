#pragma once
// A placeholder the scenes carry where an ad could load; it does nothing.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class LoadAd : public engine::Behaviour {
 public:
  explicit LoadAd(engine::GameObject& owner) : engine::Behaviour(owner) {}
};

}  // namespace Ridcore
