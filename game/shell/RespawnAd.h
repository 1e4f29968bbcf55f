#pragma once
// Counts the rider's falls in offline play, starting again at 0 when the
// count reaches `fallLimit`. Nothing reads the count; it shows no ad.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class RespawnAd : public engine::Behaviour {
 public:
  explicit RespawnAd(engine::GameObject& owner) : engine::Behaviour(owner) {}

  int timesFall = 0;
  int fallLimit = 6;

  // Counts a fall when the stored mode is offline (2); other modes change nothing.
  void AddFall();
};

}  // namespace Ridcore
