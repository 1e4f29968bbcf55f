/*
 * Keeps one riding-or-walking flag and brings the skin, the hidden objects and the parked bike in
 * line with it. Update keeps looking for tagged parts and for the bike until they turn up, and
 * whatever appears while walking is hidden or parked on discovery. The button only flips the flag
 * through walk and ride. hidden_ and parking_ remember what was taken, so ride and OnDisable can
 * both give it back.
 */
#include "game/onfoot/PERSONAGEMANDAR.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"
#include "game/onfoot/OwnTagged.h"

namespace Ridcore {

using engine::GameObject;

void PERSONAGEMANDAR::OnEnable() {
  motoAtual.reset(nullptr);
  isMotoAtualizada_ = false;
  objetosComTagOutraCena.clear();
  tagsFound_.clear();
  // Without a skin, skinShown is false and the switch starts in riding mode.
  estadoAtivo_ = !skinShown();
}

void PERSONAGEMANDAR::Start() {
  // Once in the component's life: a re-enable does not start it again.
  if (engine::Button* button = botaoAtivarDesativar.get()) {
    button->onClick().AddListener(*this, [this] { TrocarEstado(); });
  }
}

void PERSONAGEMANDAR::Update() {
  if (isMotoAtualizada_ && !motoAtual) {
    // The bike is gone (replaced, left the session): find the next one, and
    // its run-time parts with it.
    isMotoAtualizada_ = false;
    // Empties the parking record of the vanished bike before the next one is parked.
    parking_.restore();
    tagsFound_.clear();
  }
  findTaggedObjects();
  if (!isMotoAtualizada_) findBike();
}

void PERSONAGEMANDAR::OnDisable() {
  parking_.restore();
  hidden_.showAll();
  motoAtual.reset(nullptr);
  isMotoAtualizada_ = false;
  objetosComTagOutraCena.clear();
  tagsFound_.clear();
}

void PERSONAGEMANDAR::TrocarEstado() {
  if (estadoAtivo_) {
    walk();
  } else {
    ride();
  }
}

void PERSONAGEMANDAR::findTaggedObjects() {
  // Each tag is recorded once it has yielded, so the scene search ends when all have.
  if (tagsFound_.size() >= tagsObjetosOutraCena.size()) return;
  std::erase_if(objetosComTagOutraCena, [](const engine::Handle<GameObject>& object) { return !object; });
  for (const std::string& tag : tagsObjetosOutraCena) {
    if (std::find(tagsFound_.begin(), tagsFound_.end(), tag) != tagsFound_.end()) continue;
    bool yielded = false;
    for (GameObject* object : world().FindGameObjectsWithTag(tag)) {
      // Another rider's copy carries the same parts: never hide those.
      if (!simulatesHere(*object)) continue;
      yielded = true;
      const bool known = std::any_of(objetosComTagOutraCena.begin(), objetosComTagOutraCena.end(),
                                     [object](const engine::Handle<GameObject>& o) { return o.get() == object; });
      if (known) continue;
      objetosComTagOutraCena.emplace_back(object);
      // Parts found after getting off missed the pass in walk, so they are hidden here.
      if (!estadoAtivo_) hidden_.hide(*object);
    }
    if (yielded) tagsFound_.push_back(tag);
  }
}

void PERSONAGEMANDAR::findBike() {
  GameObject* bike = FindOwnTagged(world(), tagsMotosOutraCena);
  if (!bike) return;
  motoAtual.reset(bike);
  isMotoAtualizada_ = true;
  if (GameObject* start = posicaoInicialMoto.get()) {
    ParkedBike::place(*bike, start->transform().position(), start->transform().rotation());
  }
  // The mode may have been walking before a bike existed; running walk again parks the new one,
  // after it was moved to its start point.
  if (!estadoAtivo_) walk();
}

void PERSONAGEMANDAR::walk() {
  estadoAtivo_ = false;
  if (GameObject* skin = skinPersonagem.get()) skin->SetActive(true);
  // Hides both the listed objects and those found by tag; empty handles are skipped.
  for (const auto& list : {&objetosParaDesativar, &objetosComTagOutraCena}) {
    for (const engine::Handle<GameObject>& entry : *list) {
      if (GameObject* object = entry.get()) hidden_.hide(*object);
    }
  }
  if (GameObject* bike = motoAtual.get()) parking_.park(*bike);
}

void PERSONAGEMANDAR::ride() {
  estadoAtivo_ = true;
  if (GameObject* skin = skinPersonagem.get()) skin->SetActive(false);
  hidden_.showAll();
  parking_.restore();
}

bool PERSONAGEMANDAR::skinShown() const {
  const GameObject* skin = skinPersonagem.get();
  return skin && skin->activeSelf();
}

}  // namespace Ridcore
