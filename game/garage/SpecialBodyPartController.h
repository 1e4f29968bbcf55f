#pragma once
// A marker on a customisable body part: no settings, and its start and
// per-frame steps do nothing.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class SpecialBodyPartController : public engine::Behaviour {
 public:
  explicit SpecialBodyPartController(engine::GameObject& owner) : engine::Behaviour(owner) {}
};

}  // namespace Ridcore
