#pragma once
// The switch between riding and walking.
//
// It finds this peer's own bike by tag (the first tag that yields one; a
// bike another peer simulates is never taken) and, on every press of its
// button, flips between riding and walking. Getting off parks the bike where
// it stands (held still, its game components off, see ParkedBike), shows the
// walking character (`skinPersonagem`) and hides the riding-only objects:
// the listed ones and this peer's objects carrying one of
// `tagsObjetosOutraCena` (parts of a bike spawned at run time). Getting on
// gives all of it back: the bike exactly as it was before, and only the
// objects this switch itself hid.
//
// The mode a found bike starts in follows the scene: walking when the
// skin is shown (the bike is then parked at once, at `posicaoInicialMoto`
// when set), riding when it is hidden. Disabling the switch gives back what
// it holds (the parked bike, the hidden objects) and forgets the bike; it is
// found again once re-enabled. A bike that is destroyed is searched again.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/common/HoldStill.h"
#include "game/onfoot/HiddenObjects.h"
#include "game/onfoot/ParkedBike.h"

namespace Ridcore {

class PERSONAGEMANDAR : public engine::Behaviour {
 public:
  explicit PERSONAGEMANDAR(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings and state, in declaration order ----
  // Hidden while walking, shown while riding.
  std::vector<engine::Handle<engine::GameObject>> objetosParaDesativar;
  // Tags of further riding-only objects found at run time.
  std::vector<std::string> tagsObjetosOutraCena;
  // The objects found by those tags (this peer's own only).
  std::vector<engine::Handle<engine::GameObject>> objetosComTagOutraCena;
  // Tags by which the bike is found, in order.
  std::vector<std::string> tagsMotosOutraCena;
  // The bike found.
  engine::Handle<engine::GameObject> motoAtual;
  // Optional start point the bike is moved to when found.
  engine::Handle<engine::GameObject> posicaoInicialMoto;
  // The walking character's model, shown while walking.
  engine::Handle<engine::GameObject> skinPersonagem;
  // The get-on/get-off button.
  engine::Handle<engine::Button> botaoAtivarDesativar;

  // Flips the mode (the button's click handler).
  void TrocarEstado();

  // True while riding.
  bool estadoAtivo() const { return estadoAtivo_; }
  // The bike has been found and prepared.
  bool isMotoAtualizada() const { return isMotoAtualizada_; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void findTaggedObjects();
  void findBike();
  void walk();
  void ride();
  bool skinShown() const;

  bool estadoAtivo_ = false;
  bool isMotoAtualizada_ = false;
  // The tags that have yielded an object for the current bike.
  std::vector<std::string> tagsFound_;
  HiddenObjects hidden_;
  ParkedBike parking_{HoldStill::kParking};
};

}  // namespace Ridcore
