/*
 * Makes dependent objects follow the active flags of their principals. Update first checks whether
 * the pairs or the world's activation revision changed, then resolves the live pairs, applies the
 * combined state to each dependent and remembers what it has seen for the next frame.
 */
#include "game/garage/SkinAtivacao.h"

#include "engine/core/World.h"

namespace Ridcore {

void SkinAtivacao::Update() {
  if (!pairsChanged() && world().activationRevision() == seenRevision_) return;
  // The pairs are resolved once into plain pointers, and each dependent is
  // told to change only when its state differs.
  resolved_.clear();
  for (const SlotPair& pair : paresDeObjetos) {
    engine::GameObject* principal = pair.objetoPrincipal.get();
    engine::GameObject* dependent = pair.objetoDependente.get();
    if (principal && dependent) resolved_.push_back({dependent, principal->activeSelf()});
  }
  for (const Resolved& pair : resolved_) {
    bool shown = pair.principalActive;
    // A dependent's pairs are combined before it is switched: with one principal off and another
    // on, both pairs give shown, so it does not flicker.
    for (const Resolved& other : resolved_) shown = shown || (other.dependent == pair.dependent && other.principalActive);
    if (pair.dependent->activeSelf() != shown) pair.dependent->SetActive(shown);
  }
  seenPairs_ = paresDeObjetos;
  seenRevision_ = world().activationRevision();
}

bool SkinAtivacao::pairsChanged() const {
  if (seenPairs_.size() != paresDeObjetos.size()) return true;
  for (size_t i = 0; i < seenPairs_.size(); ++i) {
    if (!seenPairs_[i].objetoPrincipal.setToSameAs(paresDeObjetos[i].objetoPrincipal) ||
        !seenPairs_[i].objetoDependente.setToSameAs(paresDeObjetos[i].objetoDependente)) {
      return true;
    }
  }
  return false;
}

}  // namespace Ridcore
