#pragma once
// Makes two buttons usable while a checker object is closer than 2 m to the
// scene's target tagged "Alvo", which the first of these components to
// start creates from its template when the scene has none.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <string>
#include "engine/ui/Button.h"

namespace Ridcore {

class AtivarDesativarBotao : public engine::Behaviour {
 public:
  explicit AtivarDesativarBotao(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr float kDistancia = 2;
  static constexpr const char* kAlvoTag = "Alvo";

  engine::Handle<engine::Button> botaoAtivar;
  engine::Handle<engine::Button> botaoDesativar;
  std::string alvo;  // template made when no target exists
  engine::Handle<engine::GameObject> cuboVerificador;
  engine::Handle<engine::GameObject> alvoInstanciado;

 protected:
  void Start() override;
  void Update() override;

 private:
  void setUsable(bool usable);
  bool started_ = false;
  bool reported_ = false;
};

}  // namespace Ridcore
