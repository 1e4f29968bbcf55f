#pragma once
// Tells in the garage which bike is on show and whether it is the one
// chosen to ride: "Moto <n> de <count>" under the plinth, and the badge
// "Selecionada" while the bike on show is the stored "IdBike" (default 0).
// It reads the carousel and the preferences every frame and writes only
// its own label and badge.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace Ridcore {

class MotosSelecionar;

class GarageBadge : public engine::Behaviour {
 public:
  explicit GarageBadge(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<MotosSelecionar> carousel;
  engine::Handle<engine::Text> label;
  engine::Handle<engine::GameObject> badge;

 protected:
  void Update() override;

 private:
  int shown_ = -1;
  int count_ = -1;
};

}  // namespace Ridcore
