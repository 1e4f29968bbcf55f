/*
 * Wires two buttons to one routine whose flag sets both lists and both buttons, so the two clicks
 * are exact opposites.
 */
#include "game/sceneutil/AlternarObjetos.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void AlternarObjetos::Start() {
  SceneRefs::OnClick(botaoAtivar, *this, [this] { AtivarObjetos(); });
  SceneRefs::OnClick(botaoDesativar, *this, [this] { DesativarObjetos(); });
  // The lists are not touched here; they keep their scene state until the first click.
  SceneRefs::Hide(SceneRefs::ObjectOf(botaoDesativar));
}

void AlternarObjetos::AtivarObjetos() { apply(true); }

void AlternarObjetos::DesativarObjetos() { apply(false); }

void AlternarObjetos::apply(bool on) {
  for (const auto& object : objetosParaAtivar) SceneRefs::SetShown(object, on);
  // Runs after the first list, so an object in both lists ends with !on.
  for (const auto& object : objetosParaDesativar) SceneRefs::SetShown(object, !on);
  SceneRefs::SetShown(SceneRefs::ObjectOf(botaoAtivar), !on);
  SceneRefs::SetShown(SceneRefs::ObjectOf(botaoDesativar), on);
}

}  // namespace Ridcore
