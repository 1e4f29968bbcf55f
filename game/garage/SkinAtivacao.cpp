#include "game/garage/SkinAtivacao.h"

namespace Ridcore {

bool SkinAtivacao::anyPrincipalActive(const engine::GameObject& dependent) const {
  for (const SlotPair& pair : paresDeObjetos) {
    const engine::GameObject* principal = pair.objetoPrincipal.get();
    if (pair.objetoDependente.get() == &dependent && principal && principal->activeSelf()) return true;
  }
  return false;
}

void SkinAtivacao::Update() {
  for (const SlotPair& pair : paresDeObjetos) {
    engine::GameObject* principal = pair.objetoPrincipal.get();
    engine::GameObject* dependent = pair.objetoDependente.get();
    if (!principal || !dependent) continue;
    if (principal->activeSelf()) {
      dependent->SetActive(true);
    } else if (!anyPrincipalActive(*dependent)) {
      dependent->SetActive(false);
    }
  }
}

}  // namespace Ridcore
