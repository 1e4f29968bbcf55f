#pragma once
// Picks the chase camera's target late in every frame: the walking character
// while it is shown, else the local rider's ragdoll hips while the rider is
// down, else the local bike. Only this peer's own bike and crash component
// count; a missing partner is searched again on the next frame.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class MotoCamera;
class MotoRagdoll;

class MotoTPSCamSwitch : public engine::Behaviour {
 public:
  explicit MotoTPSCamSwitch(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // An object of the bike; the root of its hierarchy is the bike target.
  // Unset: the locally owned bike.
  engine::Handle<engine::GameObject> target;
  // The walking character (optional).
  engine::Handle<engine::GameObject> externalCharacter;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void findPartners();
  engine::Transform* bikeTarget();

  engine::Handle<MotoCamera> motoCamera_;
  engine::Handle<MotoRagdoll> motoStatus_;
};

}  // namespace Ridcore
