/*
 * Start hides and wires the buttons; Update finds the player if needed and then matches the listed
 * buttons to the distance. The secondary button takes no part in the distance check, so walking
 * away does not hide it. searching_ is set at the end of Start and cleared by the first successful
 * search.
 */
#include "game/sceneutil/BotaoProximidade.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void BotaoProximidade::Start() {
  for (const auto& button : botoesParaAtivar) {
    SceneRefs::Hide(SceneRefs::ObjectOf(button));
    SceneRefs::OnClick(button, *this, [this] { AtivarBotaoSecundario(); });
  }
  if (botaoSecundario) {
    SceneRefs::Hide(SceneRefs::ObjectOf(botaoSecundario));
    SceneRefs::OnClick(botaoSecundario, *this, [this] { DesativarBotaoSecundario(); });
  }
  searching_ = true;
}

// Tries the tags in list order, so an earlier tag wins over a later one that is also present.
void BotaoProximidade::findPlayer() {
  for (const std::string& tag : playerTags) {
    if (engine::GameObject* found = world().FindWithTag(tag)) {
      player = found;
      world().log().info("Player encontrado com a tag: " + tag);
      searching_ = false;
      return;
    }
  }
  world().log().warning("Tentando encontrar o player com uma das tags da lista.");
}

void BotaoProximidade::Update() {
  // A player already assigned makes the search unnecessary.
  if (searching_ && !player) findPlayer();
  engine::GameObject* who = player.get();
  engine::GameObject* target = objetoAlvo.get();
  if (!who || !target) return;
  const float distance = engine::math::Distance(who->transform().position(), target->transform().position());
  // The limit is inclusive: with the default of 5, a distance of exactly 5 shows the buttons.
  const bool near = distance <= distanciaAtivacao;
  for (const auto& button : botoesParaAtivar) {
    engine::Button* b = button.get();
    if (!b) continue;
    // Testing activeSelf first means SetActive is called only when the state changes, not in every
    // frame.
    if (near && !b->gameObject().activeSelf()) b->gameObject().SetActive(true);
    if (!near && b->gameObject().activeSelf()) b->gameObject().SetActive(false);
  }
}

void BotaoProximidade::AtivarBotaoSecundario() {
  engine::Button* b = botaoSecundario.get();
  if (b && !b->gameObject().activeSelf()) b->gameObject().SetActive(true);
}

void BotaoProximidade::DesativarBotaoSecundario() {
  engine::Button* b = botaoSecundario.get();
  if (b && b->gameObject().activeSelf()) b->gameObject().SetActive(false);
}

}  // namespace Ridcore
