#pragma once
// The rider's procedural pose on the bike. The bike controller of the owning
// peer drives its lean targets and wheelie flag every frame; every peer
// poses the rider from them.

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"

namespace Ridcore {

class MotoProceduralIKHandler : public engine::NetworkBehaviour {
 public:
  explicit MotoProceduralIKHandler(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // Forward lean of the rider's body, degrees.
  engine::NetworkVariable<float> leanFowardAngle{*this, "leanFowardAngle", 0.0f};
  // Sideways lean of the rider's body, degrees (positive leans left).
  engine::NetworkVariable<float> leanSidewaysAngle{*this, "leanSidewaysAngle", 0.0f};
  // The bike rides on its rear wheel.
  engine::NetworkVariable<bool> isOnWheelie{*this, "isOnWheelie", false};
};

}  // namespace Ridcore
