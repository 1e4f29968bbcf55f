#pragma once
// Getting on and off a quad on foot.
//
// While the walking character is shown and within `alcance` of the quad
// (straight line), the button shows with `textoSubir`; a press gets the
// character on: the quad is let go (HoldStill) and reads its input axes, the
// character and `objetosAPe` (its camera) hide and `objetosPilotando` (the
// quad's camera) show. While riding, the button shows with `textoDescer`; a
// press puts the character beside the quad (`offsetAoDescer`, taken in the
// quad's heading, x to its right, z ahead) and gives everything back: the
// quad reads no input and is held still. While the character is hidden for
// another reason (riding the bike) the button is hidden.
//
// A quad nobody rides reads no input and is held still from the start. A
// quad destroyed under its rider gives the rider back where the character
// was hidden. Disabling the component gets off first. Plain: the quad is
// every peer's own object, and only the local player gets on it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/onfoot/HiddenObjects.h"

namespace Ridcore {

class QuadricyclePhysics;

class QuadRide : public engine::Behaviour {
 public:
  explicit QuadRide(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  // The quad's root (its QuadricyclePhysics and Rigidbody).
  engine::Handle<engine::GameObject> quad;
  // The walking character; active in the hierarchy means walking.
  engine::Handle<engine::Transform> personagem;
  // Hidden while riding the quad besides the character (its camera).
  std::vector<engine::Handle<engine::GameObject>> objetosAPe;
  // Shown only while riding the quad (the quad's camera).
  std::vector<engine::Handle<engine::GameObject>> objetosPilotando;
  // The get-on/get-off button and its caption.
  engine::Handle<engine::Button> botao;
  engine::Handle<engine::Text> legenda;
  // Farthest distance (m) from the quad at which getting on is offered.
  float alcance = 3;
  // Where getting off puts the character: the quad's position plus this, in its heading.
  engine::Vec3 offsetAoDescer{-1.2f, 0, 0};
  std::string textoSubir = "Subir no quadriciclo";
  std::string textoDescer = "Descer do quadriciclo";

  // Gets on when offered, off while riding (the button's click handler).
  void Trocar();
  // True while the character rides the quad.
  bool pilotando() const { return pilotando_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  QuadricyclePhysics* physics() const;
  bool withinReach() const;
  void getOn();
  void getOff();
  // Shows the character and the walking objects again, hides the riding ones.
  void giveBackWalking();
  void park(bool parked);
  void showButton(bool shown, const std::string& caption);

  bool pilotando_ = false;
  HiddenObjects hidden_;
};

}  // namespace Ridcore
