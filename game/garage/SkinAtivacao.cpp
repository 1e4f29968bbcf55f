#include "game/garage/SkinAtivacao.h"

namespace Ridcore {

// The pairs are resolved once per frame into plain pointers, and each
// dependent is told to change only when its state differs, so a wardrobe of
// many pairs costs one handle check per pair instead of one per pair squared.
void SkinAtivacao::Update() {
  resolved_.clear();
  for (const SlotPair& pair : paresDeObjetos) {
    engine::GameObject* principal = pair.objetoPrincipal.get();
    engine::GameObject* dependent = pair.objetoDependente.get();
    if (principal && dependent) resolved_.push_back({dependent, principal->activeSelf()});
  }
  for (const Resolved& pair : resolved_) {
    bool shown = pair.principalActive;
    for (const Resolved& other : resolved_) shown = shown || (other.dependent == pair.dependent && other.principalActive);
    if (pair.dependent->activeSelf() != shown) pair.dependent->SetActive(shown);
  }
}

}  // namespace Ridcore
