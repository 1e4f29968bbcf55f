#pragma once
// Tags the bike this peer simulates "Player", at run time.
//
// The bike template is shared by every peer, so no copy carries the tag
// from its template; the money, fuel and delivery components find the
// player by this tag. Every frame the locally simulated bike gets it (a
// re-spawned bike as soon as it exists), and any other bike that carries it
// loses it, so a search by tag can only ever find the local rider.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class LocalPlayerTag : public engine::Behaviour {
 public:
  explicit LocalPlayerTag(engine::GameObject& owner) : engine::Behaviour(owner) {}

 protected:
  void Update() override;
};

}  // namespace Ridcore
