/*
 * Start wires one click that hides botaoPrincipal; no code in this class shows it again.
 */
#include "game/sceneutil/DesativarOutroBotao.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void DesativarOutroBotao::Start() {
  if (!botaoPrincipal || !botaoQueDesativa) {
    world().log().warning("Por favor, atribua ambos os botões no inspetor.");
    return;
  }
  // Reached only when both references are set, so a wired click has an object to hide.
  SceneRefs::OnClick(botaoQueDesativa, *this, [this] { DesativarPrincipal(); });
}

void DesativarOutroBotao::DesativarPrincipal() { SceneRefs::Hide(botaoPrincipal); }

}  // namespace Ridcore
