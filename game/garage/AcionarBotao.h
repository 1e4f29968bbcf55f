#pragma once
// A customisation booth in the world. While a tagged object that this peer
// simulates stands within `distanciaAcionamento` (strictly), the enter and
// leave buttons are shown. Entering holds the object's rigid body still
// (HoldStill, reason workshop), shows the customisation object and buttons,
// and hides the two objects tagged `tagObjeto` and `tagObjeto2` (the riding
// scene tags its options and respawn controls, so no respawn can carry the
// held bike away; hidden ones are found too). Leaving gives those two the
// shown state they had and undoes the rest.
//
// The body is the first one that came within reach; it is kept while it
// stays within reach (or is held) and lives, so a tagged walker passing by
// never keeps the booth from taking the bike that comes next. Should the
// held body be carried out of reach or destroyed while
// held (or, holding none, the tagged object leaves), the booth leaves by
// itself: the body is released and the hidden controls come back, so no
// bike stays frozen away from the booth.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class AcionarBotao : public engine::Behaviour {
 public:
  explicit AcionarBotao(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  engine::Handle<engine::Button> botaoEspecifico;  // enter
  engine::Handle<engine::Button> botaoDesativar;   // leave
  std::vector<engine::Handle<engine::Button>> botoes;  // shown while customising
  engine::Handle<engine::GameObject> objetoPersonalizado;  // shown while customising, optional
  std::string tagDoAlvo;
  float distanciaAcionamento = 2;
  std::string tagObjeto;
  std::string tagObjeto2;

  // ---- Runtime ----
  bool alvoProximo = false;
  engine::Handle<engine::Rigidbody> motoRigidbody;
  engine::Handle<engine::GameObject> objetoReconhecido;
  engine::Handle<engine::GameObject> objetoReconhecido2;

  // Enter and leave (the two buttons run them).
  void Entrar();
  void Sair();
  bool inside() const { return inside_; }

 protected:
  void Start() override;
  void Update() override;
  // A booth switched off or destroyed while in use lets the bike go.
  void OnDisable() override;

 private:
  bool withinReach(const engine::GameObject& object) const;
  void setButtonsShown(bool shown);

  bool inside_ = false;
  bool holding_ = false;
  bool wasShown_ = false;
  bool wasShown2_ = false;
  engine::Handle<engine::Rigidbody> held_;
};

}  // namespace Ridcore
