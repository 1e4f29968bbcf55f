/*
 * Fills one lobby row from its `lobby` data and passes a join on to the scene's
 * MultiplayerManager. Start shows the real fill once; in preview mode Update overwrites it each
 * frame through the same two helpers.
 */
#include "game/session/ServerPanelManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/session/MultiplayerManager.h"
#include "game/session/ShortNumber.h"

namespace Ridcore {

namespace {

engine::Text& Label(const engine::Handle<engine::GameObject>& holder) {
  engine::Text* label = holder->GetComponent<engine::Text>();
  if (!label) throw std::runtime_error("lobby row label object without a text label: " + holder->name());
  return *label;
}

}  // namespace

void ServerPanelManager::Start() {
  Label(ServerName).setText(lobby.name);
  const int players = static_cast<int>(lobby.players.size());
  SetCountText(players);
  // The casts avoid integer division: 3 players of 8 give 0.375, not 0.
  const float ratio = static_cast<float>(players) / static_cast<float>(lobby.maxPlayers);
  world().log().info(ShortNumber(ratio));
  ShowIndicator(ratio);
}

void ServerPanelManager::Update() {
  if (!simulate) return;
  // The preview shows the player count that the ratio stands for.
  SetCountText(static_cast<int>(std::lround(PlayerModifier * static_cast<float>(lobby.maxPlayers))));
  ShowIndicator(PlayerModifier);
}

void ServerPanelManager::SetCountText(int players) {
  Label(PlayerCount).setText(std::to_string(players) + "/" + std::to_string(lobby.maxPlayers));
}

void ServerPanelManager::ShowIndicator(float ratio) {
  // There is no early exit: with ranges 0 to 0.5 and 0.5 to 1, a ratio of 0.5 matches both and the
  // second sprite stays.
  for (const PlayersIndicator& entry : Indicators) {
    if (entry.min <= ratio && ratio <= entry.max) Indicator->setSprite(entry.img);
  }
}

void ServerPanelManager::Join() {
  auto* browser = world().FindObjectOfType<MultiplayerManager>();
  if (!browser) {
    world().log().warning("ServerPanelManager: no MultiplayerManager in the scene to join " + lobby.name);
    return;
  }
  browser->Join(lobby.id);
}

}  // namespace Ridcore
