#pragma once
// Hold-to-play: holding `botao` for `tempoParaAtivar` seconds of game time
// plays the listed particle systems, which stop when the button is let go.
// At start it puts its own pointer-down and pointer-up entries on the
// button's object and stops every listed system. Missing systems are skipped.
// Plain (not networked).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class ParticleSystem;
}  // namespace engine

namespace Ridcore {

class AtivarParticulasPorTempo : public engine::Behaviour {
 public:
  explicit AtivarParticulasPorTempo(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> botao;
  std::vector<engine::Handle<engine::ParticleSystem>> particulas;
  // Hold time, seconds of game time.
  float tempoParaAtivar = 2;
  float tempoPressionado = 0;
  bool estaPressionando = false;
  // The particles were started in this hold.
  bool particulasAtivasNoMomento = false;

  // Pointer down on the button: the count starts from 0.
  void PressionarBotao();
  // Pointer up: the particles stop and the count resets.
  void SoltarBotao();

 protected:
  void Start() override;
  void Update() override;

 private:
  void tocarParticulas();
  void pararParticulas();
};

}  // namespace Ridcore
