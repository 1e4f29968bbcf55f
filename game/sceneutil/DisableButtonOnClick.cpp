/*
 * Both clicks end in setTagged, which searches by tag each time and keeps no reference between
 * clicks.
 */
#include "game/sceneutil/DisableButtonOnClick.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void DisableButtonOnClick::Start() {
  SceneRefs::OnClick(disableButton, *this, [this] { DisableTargetButton(); });
  SceneRefs::OnClick(enableButton, *this, [this] { EnableTargetButton(); });
}

void DisableButtonOnClick::DisableTargetButton() { setTagged(false); }

void DisableButtonOnClick::EnableTargetButton() { setTagged(true); }

void DisableButtonOnClick::setTagged(bool shown) {
  if (targetButtonTag.empty()) {
    world().log().warning("Tag do botão alvo não foi definida.");
    return;
  }
  // Showing must search inactive objects too, or a target hidden by the other button could not be
  // found. Hiding looks at active ones, so with several bearers each click can hide another.
  engine::GameObject* target =
      shown ? world().FindWithTagIncludingInactive(targetButtonTag) : world().FindWithTag(targetButtonTag);
  if (!target) {
    world().log().warning("Nenhum botão encontrado com a tag especificada.");
    return;
  }
  target->SetActive(shown);
}

}  // namespace Ridcore
