#pragma once
// A placeholder on the game's start path; its start and its `LoadAd` do nothing.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class StartGameTryLoadAd : public engine::Behaviour {
 public:
  explicit StartGameTryLoadAd(engine::GameObject& owner) : engine::Behaviour(owner) {}

  void LoadAd() {}
};

}  // namespace Ridcore
