#pragma once
// Keeps the workshop's cameras on the bike held in the booth: the rig takes
// that bike's position and heading (level, whatever its lean) while it is
// shown, so the close-ups frame their parts wherever the bike stopped.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class AcionarBotao;

class WorkshopRig : public engine::Behaviour {
 public:
  explicit WorkshopRig(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<AcionarBotao> booth;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void follow();
};

}  // namespace Ridcore
