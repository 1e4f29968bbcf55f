#pragma once
// Shows buttons while the player is within `distanciaAtivacao` of a target
// point. The player is found by the first of its tags that an active
// object bears, searched every frame until found. A click on any of those
// buttons shows the secondary button, which only its own click hides.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <string>
#include <vector>
#include "engine/ui/Button.h"

namespace Ridcore {

class BotaoProximidade : public engine::Behaviour {
 public:
  explicit BotaoProximidade(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<std::string> playerTags;
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::GameObject> objetoAlvo;
  float distanciaAtivacao = 5;
  std::vector<engine::Handle<engine::Button>> botoesParaAtivar;
  engine::Handle<engine::Button> botaoSecundario;

  void AtivarBotaoSecundario();
  void DesativarBotaoSecundario();

 protected:
  void Start() override;
  void Update() override;

 private:
  void findPlayer();
  bool searching_ = false;
};

}  // namespace Ridcore
