/*
 * Start checks the references, finds or creates the target and disables both buttons; Update then
 * sets them from the distance in each frame. started_ keeps Update idle when Start gave up early.
 */
#include "game/sceneutil/AtivarDesativarBotao.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace Ridcore {

void AtivarDesativarBotao::Start() {
  if (!botaoAtivar || !botaoDesativar) {
    world().log().error("Os botões de ativar e desativar não foram atribuídos!");
    return;
  }
  if (alvo.empty()) {
    world().log().error("O objeto alvo não foi atribuído!");
    return;
  }
  // The search comes first so that a target already in the scene is reused and not doubled.
  alvoInstanciado = world().FindWithTag(kAlvoTag);
  if (!alvoInstanciado) {
    if (engine::GameObject* made = world().Instantiate(alvo, transform().position() + engine::Vec3{0, 1, 0}, engine::math::kIdentity)) {
      // The tag is what lets the same search in another component find this object.
      made->setTag(kAlvoTag);
      alvoInstanciado = made;
    }
  }
  setUsable(false);
  started_ = true;
}

void AtivarDesativarBotao::Update() {
  if (!started_) return;
  engine::GameObject* target = alvoInstanciado.get();
  engine::GameObject* checker = cuboVerificador.get();
  if (!target || !checker) {
    // A scene error: said once, not every frame.
    if (!reported_) world().log().error("O objeto alvo na cena ou o cubo verificador não foram encontrados!");
    reported_ = true;
    return;
  }
  // The comparison is strict: at 1.9 the buttons are usable, at exactly 2 they are not.
  setUsable(engine::math::Distance(target->transform().position(), checker->transform().position()) < kDistancia);
}

void AtivarDesativarBotao::setUsable(bool usable) {
  if (engine::Button* b = botaoAtivar.get()) b->setInteractable(usable);
  if (engine::Button* b = botaoDesativar.get()) b->setInteractable(usable);
}

}  // namespace Ridcore
