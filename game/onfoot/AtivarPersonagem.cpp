/*
 * Works out the button's visibility afresh each frame and moves the character on a press. Update
 * secures the bike, its body and the character before it asks shouldShow and blocked, while the
 * press handler checks its own handles because it runs outside that order.
 */
#include "game/onfoot/AtivarPersonagem.h"

#include "engine/core/World.h"
#include "game/onfoot/OwnTagged.h"

namespace Ridcore {

namespace math = engine::math;
using engine::GameObject;

namespace {

// An unset or destroyed object counts as not shown, so an empty blocker slot never hides the
// button.
bool Shown(const engine::Handle<GameObject>& object) {
  const GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

}  // namespace

void AtivarPersonagem::Start() {
  engine::Button* button = botao.get();
  if (!button) return;
  button->gameObject().SetActive(false);
  button->onClick().AddListener(*this, [this] { AtualizarPosicaoPersonagem(); });
}

void AtivarPersonagem::Update() {
  if (!alvoAtual) findBike();
  // A preset bike never passes through findBike, so its body is fetched here.
  if (GameObject* bike = alvoAtual.get(); bike && !alvoRigidbody_) {
    alvoRigidbody_.reset(bike->GetComponent<engine::Rigidbody>());
  }
  engine::Button* button = botao.get();
  if (!alvoAtual || !button) return;
  const engine::Transform* character = personagem.get();
  if (!character) return;
  button->gameObject().SetActive(shouldShow() && !blocked());
}

void AtivarPersonagem::findBike() {
  alvoAtual.reset(FindOwnTagged(world(), tagsDoAlvo));
  // The old body belonged to the previous bike; clearing it makes Update fetch the new one's.
  alvoRigidbody_.reset(nullptr);
}

// Needs both personagem and alvoAtual to be live, which Update checks first.
bool AtivarPersonagem::shouldShow() const {
  const engine::Transform& character = *personagem.get();
  const GameObject& bike = *alvoAtual.get();
  if (!character.gameObject().activeInHierarchy()) {
    const engine::Rigidbody* body = alvoRigidbody_.get();
    // A bike without a body counts as standing still.
    const float speed = body ? math::Magnitude(body->velocity()) : 0.0f;
    return speed <= velocidadeMinima;
  }
  return math::Distance(character.position(), bike.transform().position()) <= distanciaParaAcionar;
}

bool AtivarPersonagem::blocked() const {
  if (Shown(objetoQueDesativaBotao) || Shown(objetoQueDesativaBotaoAoDarPlay)) return true;
  for (const engine::Handle<GameObject>& blocker : objetosQueDesativamBotao) {
    if (Shown(blocker)) return true;
  }
  return false;
}

void AtivarPersonagem::AtualizarPosicaoPersonagem() {
  GameObject* bike = alvoAtual.get();
  engine::Transform* character = personagem.get();
  if (!bike || !character) return;
  // Only the yaw is used, so a leaning or pitched bike does not tilt the offset.
  const engine::Quat heading = math::Euler(0, bike->transform().eulerAngles().y, 0);
  character->setPosition(bike->transform().position() + math::Rotate(heading, offsetPosicaoPertoDaMoto));
  // Drops leftover speed that would carry the character away from its new place.
  if (auto* body = character->gameObject().GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
    body->setVelocity({0, 0, 0});
  }
}

}  // namespace Ridcore
