/*
 * Both click handlers walk the same list, so the last click decides the state of its objects.
 * Start only wires the buttons and leaves the objects as the scene set them.
 */
#include "game/sceneutil/AtivarObjetos.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void AtivarObjetos::Start() {
  SceneRefs::OnClick(botaoAtivar, *this, [this] { AtivarObjetosQuandoClicado(); });
  SceneRefs::OnClick(botaoDesativar, *this, [this] { DesativarObjetosQuandoClicado(); });
}

void AtivarObjetos::AtivarObjetosQuandoClicado() {
  for (const auto& object : objetosParaAtivar) SceneRefs::Show(object);
}

void AtivarObjetos::DesativarObjetosQuandoClicado() {
  for (const auto& object : objetosParaAtivar) SceneRefs::Hide(object);
}

}  // namespace Ridcore
