#pragma once
// On an always-active HUD object: shows the respawn button while this peer's
// own rider is down and hides it otherwise. Other riders' falls never show
// it. The local crash component is searched for whenever the last one is gone.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class MotoRagdoll;

class CanvasSwitch : public engine::Behaviour {
 public:
  explicit CanvasSwitch(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> respawnBtn;

 protected:
  void Update() override;

 private:
  engine::Handle<MotoRagdoll> mt_;
};

}  // namespace Ridcore
