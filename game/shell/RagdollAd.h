#pragma once
// A fall counter that starts again at 0 whenever it equals its limit,
// checked every frame. It shows no ad.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class RagdollAd : public engine::Behaviour {
 public:
  explicit RagdollAd(engine::GameObject& owner) : engine::Behaviour(owner) {}

  int amountFall = 0;
  int Limit = 0;

 protected:
  void Update() override {
    if (amountFall == Limit) amountFall = 0;
  }
};

}  // namespace Ridcore
