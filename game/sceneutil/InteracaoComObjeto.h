#pragma once
// Shows an interaction button while this object is closer than 3 m to an
// interactive object.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class InteracaoComObjeto : public engine::Behaviour {
 public:
  explicit InteracaoComObjeto(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr float kDistancia = 3;

  engine::Handle<engine::GameObject> objetoInterativo;
  engine::Handle<engine::Button> botaoInteracao;

  void RealizarAcao();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Ridcore
