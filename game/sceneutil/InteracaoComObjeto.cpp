/*
 * Start hides the button, and from then on Update sets its visibility from the distance in each
 * frame.
 */
#include "game/sceneutil/InteracaoComObjeto.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void InteracaoComObjeto::Start() { SceneRefs::Hide(SceneRefs::ObjectOf(botaoInteracao)); }

void InteracaoComObjeto::Update() {
  engine::GameObject* target = objetoInterativo.get();
  // Without a target the button stays as it was last set.
  if (!target) return;
  const float distance = engine::math::Distance(transform().position(), target->transform().position());
  // The comparison is strict: 2.9 shows the button, exactly 3 hides it.
  SceneRefs::SetShown(SceneRefs::ObjectOf(botaoInteracao), distance < kDistancia);
}

void InteracaoComObjeto::RealizarAcao() { world().log().info("Botão clicado! Realizando ação..."); }

}  // namespace Ridcore
