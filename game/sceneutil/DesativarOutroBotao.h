#pragma once
// A button that hides another one. Both references are needed; with one
// missing it warns once at start and wires nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class DesativarOutroBotao : public engine::Behaviour {
 public:
  explicit DesativarOutroBotao(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::GameObject> botaoPrincipal;
  engine::Handle<engine::Button> botaoQueDesativa;

  void DesativarPrincipal();

 protected:
  void Start() override;
};

}  // namespace Ridcore
