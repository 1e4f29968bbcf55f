/*
 * Looks up one component at start and lets the clicks switch its enabled flag; the object carrying
 * it is not deactivated.
 */
#include "game/sceneutil/AtivarRocam.h"

#include "engine/core/GameObject.h"

#include "game/common/GameScripts.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void AtivarRocam::Start() {
  if (engine::GameObject* object = objetoComScript.get()) scriptParaControlar = FirstGameScript(*object);
  SceneRefs::OnClick(botaoAtivar, *this, [this] { AtivarScript(); });
  SceneRefs::OnClick(botaoDesativar, *this, [this] { DesativarScript(); });
  // Must follow the lookup above, or there would be no component to disable yet.
  DesativarScript();
}

void AtivarRocam::AtivarScript() {
  if (engine::Behaviour* script = scriptParaControlar.get()) script->setEnabled(true);
}

void AtivarRocam::DesativarScript() {
  if (engine::Behaviour* script = scriptParaControlar.get()) script->setEnabled(false);
}

}  // namespace Ridcore
