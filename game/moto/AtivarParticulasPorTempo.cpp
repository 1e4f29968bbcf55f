/*
 * Plays particles once a button has been held long enough. The pointer entries added in Start set
 * and clear the pressed flag, Update adds up the time while it is set, and releasing stops the
 * particles and clears the count.
 */
#include "game/moto/AtivarParticulasPorTempo.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace Ridcore {

void AtivarParticulasPorTempo::Start() {
  if (engine::Button* button = botao.get()) {
    auto& trigger = button->gameObject().AddComponent<engine::EventTrigger>();
    // The entries live on the button's object, which may outlast this behaviour, so they hold a
    // handle and check it before calling.
    engine::Handle<AtivarParticulasPorTempo> self(this);
    trigger.AddEntry(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
      if (self) self->PressionarBotao();
    });
    trigger.AddEntry(engine::EventTriggerType::PointerUp, [self](engine::PointerEventData&) {
      if (self) self->SoltarBotao();
    });
  }
  pararParticulas();
}

void AtivarParticulasPorTempo::Update() {
  if (!estaPressionando) return;
  tempoPressionado += world().time().deltaTime();
  // With a hold time of 2 and frames of 0.5 seconds, the fourth frame starts the particles; the
  // flag then keeps later frames from calling Play again.
  if (tempoPressionado >= tempoParaAtivar && !particulasAtivasNoMomento) tocarParticulas();
}

void AtivarParticulasPorTempo::PressionarBotao() {
  estaPressionando = true;
  tempoPressionado = 0;
}

void AtivarParticulasPorTempo::SoltarBotao() {
  estaPressionando = false;
  pararParticulas();
  tempoPressionado = 0;
}

void AtivarParticulasPorTempo::tocarParticulas() {
  for (const auto& system : particulas) {
    if (engine::ParticleSystem* p = system.get()) p->Play();
  }
  particulasAtivasNoMomento = true;
}

void AtivarParticulasPorTempo::pararParticulas() {
  for (const auto& system : particulas) {
    if (engine::ParticleSystem* p = system.get()) p->Stop();
  }
  particulasAtivasNoMomento = false;
}

}  // namespace Ridcore
