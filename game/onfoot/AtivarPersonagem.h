#pragma once
// Decides when the get-on/get-off button shows, and puts the walking
// character beside the bike when it is pressed.
//
// Every frame: while riding (the character not active in the hierarchy) the
// button shows when the bike is almost still (speed at most
// `velocidadeMinima`); while walking, when the character is within
// `distanciaParaAcionar` of the bike (straight line); never while one of the
// blocker objects is shown. The bike is this peer's own, found by tag (a
// bike another peer simulates is never taken) and searched again when it is
// gone. A press puts the character at the bike's position plus
// `offsetPosicaoPertoDaMoto`, taken in the bike's heading (x to its right,
// z ahead), so the character stands beside the bike whichever way it faces,
// never inside it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class AtivarPersonagem : public engine::Behaviour {
 public:
  explicit AtivarPersonagem(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings and state, in declaration order ----
  // The walking character; active in the hierarchy means walking.
  engine::Handle<engine::Transform> personagem;
  // Tags searched in order for the bike.
  std::vector<std::string> tagsDoAlvo;
  // Farthest distance from the bike (m) at which the button shows while walking.
  float distanciaParaAcionar = 5;
  // Fastest bike speed (m/s) at which the button shows while riding.
  float velocidadeMinima = 1;
  // The button whose visibility this drives.
  engine::Handle<engine::Button> botao;
  // The bike found (the scene may preset it).
  engine::Handle<engine::GameObject> alvoAtual;
  // Where a press puts the character: bike position plus this, in the bike's heading.
  engine::Vec3 offsetPosicaoPertoDaMoto{-1, 0, 0.5f};
  // While any of these is shown, the button is hidden.
  engine::Handle<engine::GameObject> objetoQueDesativaBotao;
  engine::Handle<engine::GameObject> objetoQueDesativaBotaoAoDarPlay;
  std::vector<engine::Handle<engine::GameObject>> objetosQueDesativamBotao;

  // Puts the character beside the bike (the button's click handler).
  void AtualizarPosicaoPersonagem();

 protected:
  void Start() override;
  void Update() override;

 private:
  void findBike();
  bool shouldShow() const;
  bool blocked() const;

  engine::Handle<engine::Rigidbody> alvoRigidbody_;
};

}  // namespace Ridcore
