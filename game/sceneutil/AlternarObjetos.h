#pragma once
// Two buttons that swap two lists of objects and themselves: only the button
// of the next possible action is shown.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>
#include "engine/ui/Button.h"

namespace Ridcore {

class AlternarObjetos : public engine::Behaviour {
 public:
  explicit AlternarObjetos(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> botaoAtivar;
  engine::Handle<engine::Button> botaoDesativar;
  std::vector<engine::Handle<engine::GameObject>> objetosParaAtivar;
  std::vector<engine::Handle<engine::GameObject>> objetosParaDesativar;

  void AtivarObjetos();
  void DesativarObjetos();

 protected:
  void Start() override;

 private:
  void apply(bool on);
};

}  // namespace Ridcore
