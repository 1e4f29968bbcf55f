/*
 * Runs the booth as a small state machine that Update drives each frame and the two buttons
 * change. Update looks for a local tagged object in reach, keeps its body in motoRigidbody and
 * shows the buttons; Entrar holds that body through held_ and hides the two found objects; Sair
 * undoes this. Update and OnDisable call Sair too, so each way out passes through the same
 * release.
 */
#include "game/garage/AcionarBotao.h"

#include "engine/core/World.h"
#include "game/common/HoldStill.h"
#include "game/common/LocalOwnership.h"

namespace Ridcore {

namespace {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
  if (engine::Button* target = button.get()) target->gameObject().SetActive(shown);
}

}  // namespace

void AcionarBotao::Start() {
  setButtonsShown(false);
  if (engine::Button* enter = botaoEspecifico.get()) enter->onClick().AddListener(*this, [this] { Entrar(); });
  if (engine::Button* leave = botaoDesativar.get()) leave->onClick().AddListener(*this, [this] { Sair(); });
  // Hidden ones count too: the respawn control is hidden until the rider is down.
  if (!tagObjeto.empty()) objetoReconhecido.reset(world().FindWithTagIncludingInactive(tagObjeto));
  if (!tagObjeto2.empty()) objetoReconhecido2.reset(world().FindWithTagIncludingInactive(tagObjeto2));
  SetShown(objetoPersonalizado, false);
}

bool AcionarBotao::withinReach(const engine::GameObject& object) const {
  return engine::math::Distance(object.transform().position(), transform().position()) < distanciaAcionamento;
}

void AcionarBotao::Update() {
  // A kept body that went away unheld (a walker that passed by, a bike that rode on) makes room for the next.
  if (const engine::Rigidbody* kept = motoRigidbody.get(); kept && !holding_ && !withinReach(kept->gameObject())) {
    motoRigidbody.reset();
  }
  alvoProximo = false;
  if (!tagDoAlvo.empty()) {
    for (engine::GameObject* candidate : world().FindGameObjectsWithTag(tagDoAlvo)) {
      if (!simulatesHere(*candidate) || !withinReach(*candidate)) continue;
      alvoProximo = true;
      // An earlier body is kept even when another candidate is found first; a candidate without a
      // Rigidbody leaves the handle empty and still shows the buttons.
      if (!motoRigidbody) motoRigidbody.reset(candidate->GetComponent<engine::Rigidbody>());
      break;
    }
  }
  if (inside_) {
    const engine::Rigidbody* body = held_.get();
    // holding_ tells a held body that has been destroyed (held_ gives null, so leave) from an
    // entry that never had a body, where the tag search decides.
    const bool stays = holding_ ? body && withinReach(body->gameObject()) : alvoProximo;
    if (!stays) Sair();
  }
  SetShown(botaoEspecifico, alvoProximo);
  SetShown(botaoDesativar, alvoProximo);
  if (!alvoProximo) {
    setButtonsShown(false);
    SetShown(objetoPersonalizado, false);
  }
}

void AcionarBotao::OnDisable() {
  if (inside_) Sair();
}

void AcionarBotao::setButtonsShown(bool shown) {
  for (const auto& button : botoes) SetShown(button, shown);
}

void AcionarBotao::Entrar() {
  SetShown(objetoPersonalizado, true);
  // Pressing enter again while a body is held must not take a second one, since held_ has room for
  // only one to release.
  if (engine::Rigidbody* body = motoRigidbody.get(); body && !held_) {
    HoldStill::hold(*body, HoldStill::kWorkshop);
    held_.reset(body);
    holding_ = true;
  }
  setButtonsShown(true);
  // Only the first press records the shown states; a second would read the objects already hidden
  // and bring them back hidden.
  if (!inside_) {
    wasShown_ = objetoReconhecido && objetoReconhecido->activeSelf();
    wasShown2_ = objetoReconhecido2 && objetoReconhecido2->activeSelf();
  }
  SetShown(objetoReconhecido, false);
  SetShown(objetoReconhecido2, false);
  inside_ = true;
}

void AcionarBotao::Sair() {
  SetShown(objetoPersonalizado, false);
  if (engine::Rigidbody* body = held_.get()) HoldStill::release(*body, HoldStill::kWorkshop);
  held_.reset();
  holding_ = false;
  setButtonsShown(false);
  // What entering hid comes back as it was: the respawn control shows only while the rider is down.
  if (inside_) {
    SetShown(objetoReconhecido, wasShown_);
    SetShown(objetoReconhecido2, wasShown2_);
  }
  inside_ = false;
}

}  // namespace Ridcore
