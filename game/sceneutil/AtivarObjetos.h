#pragma once
// Two buttons: one shows every listed object, the other hides them all.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>
#include "engine/ui/Button.h"

namespace Ridcore {

class AtivarObjetos : public engine::Behaviour {
 public:
  explicit AtivarObjetos(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::Handle<engine::GameObject>> objetosParaAtivar;
  engine::Handle<engine::Button> botaoAtivar;
  engine::Handle<engine::Button> botaoDesativar;

  void AtivarObjetosQuandoClicado();
  void DesativarObjetosQuandoClicado();

 protected:
  void Start() override;
};

}  // namespace Ridcore
