/*
 * Switches the local player between walking and riding a quad. Update offers the button by
 * distance, and Trocar turns a press into getOn or getOff. Both go through park, which ties input
 * reading and the hold on the body together, while hidden_ remembers the walking objects to show
 * again. pilotando_ decides which direction a press takes.
 */
#include "game/onfoot/QuadRide.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/HoldStill.h"
#include "game/moto/QuadricyclePhysics.h"

namespace Ridcore {

namespace math = engine::math;
using engine::GameObject;

void QuadRide::Start() {
  if (engine::Button* button = botao.get()) button->onClick().AddListener(*this, [this] { Trocar(); });
  for (const auto& object : objetosPilotando) {
    if (GameObject* o = object.get()) o->SetActive(false);
  }
  // Takes the parking hold at once, so that the first getOn has one to release.
  park(true);
}

void QuadRide::Update() {
  if (pilotando_ && !quad) {
    // The quad is gone under its rider: the rider walks on where they got on.
    pilotando_ = false;
    // Skips getOff, since there is no quad left to place the character beside or to park.
    giveBackWalking();
  }
  if (pilotando_) {
    showButton(true, textoDescer);
  } else {
    showButton(withinReach(), textoSubir);
  }
}

void QuadRide::OnDisable() {
  // Gets off while the quad is still known; the button is hidden afterwards because getOff leaves
  // it alone.
  if (pilotando_) getOff();
  showButton(false, textoSubir);
}

void QuadRide::Trocar() {
  if (!isActiveAndEnabled()) return;
  if (pilotando_) {
    getOff();
  } else if (withinReach()) {
    // Reach is tested again at the press, as the character may have moved since the button was
    // shown.
    getOn();
  }
}

QuadricyclePhysics* QuadRide::physics() const {
  GameObject* root = quad.get();
  return root ? root->GetComponent<QuadricyclePhysics>() : nullptr;
}

bool QuadRide::withinReach() const {
  const GameObject* root = quad.get();
  const engine::Transform* character = personagem.get();
  // An inactive character is out of reach at any distance, which hides the button while another
  // vehicle is ridden.
  if (!root || !character || !character->gameObject().activeInHierarchy()) return false;
  return math::Distance(character->position(), root->transform().position()) <= alcance;
}

void QuadRide::getOn() {
  park(false);
  if (engine::Transform* character = personagem.get()) hidden_.hide(character->gameObject());
  for (const auto& object : objetosAPe) {
    if (GameObject* o = object.get()) hidden_.hide(*o);
  }
  for (const auto& object : objetosPilotando) {
    if (GameObject* o = object.get()) o->SetActive(true);
  }
  pilotando_ = true;
  showButton(true, textoDescer);
}

void QuadRide::getOff() {
  GameObject* root = quad.get();
  engine::Transform* character = personagem.get();
  if (root && character) {
    // Only the yaw is kept, so a tilted quad still leaves the character upright.
    const engine::Quat heading = math::Euler(0, root->transform().eulerAngles().y, 0);
    // At yaw 90 the default offset (-1.2, 0, 0) turns into (0, 0, 1.2), still on the quad's left.
    character->SetPositionAndRotation(root->transform().position() + math::Rotate(heading, offsetAoDescer), heading);
    if (auto* body = character->gameObject().GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
      // Clears speed left from before the ride, which would otherwise carry the character away
      // from the new spot.
      body->setVelocity({0, 0, 0});
    }
  }
  pilotando_ = false;
  giveBackWalking();
  park(true);
}

void QuadRide::giveBackWalking() {
  hidden_.showAll();
  for (const auto& object : objetosPilotando) {
    if (GameObject* o = object.get()) o->SetActive(false);
  }
}

void QuadRide::park(bool parked) {
  // Input is switched even if the quad has no body to hold.
  if (QuadricyclePhysics* drive = physics()) drive->setReadsInput(!parked);
  GameObject* root = quad.get();
  engine::Rigidbody* body = root ? root->GetComponent<engine::Rigidbody>() : nullptr;
  if (!body) return;
  if (parked) {
    HoldStill::hold(*body, HoldStill::kParking);
  } else {
    HoldStill::release(*body, HoldStill::kParking);
  }
}

void QuadRide::showButton(bool shown, const std::string& caption) {
  // Update calls this each frame, so caption and active state are written only when they differ.
  if (engine::Text* text = legenda.get(); text && text->text() != caption) text->setText(caption);
  engine::Button* button = botao.get();
  if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

}  // namespace Ridcore
