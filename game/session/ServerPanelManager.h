#pragma once
// One row of the lobby list: the lobby's name, "players/maximum" and a fill
// indicator whose sprite is the last entry of `Indicators` whose range holds
// the fill ratio (with no match the image keeps its sprite). The browser
// sets `lobby` right after making the row; the row reads it when it starts.
// In preview mode (`simulate`) the row follows `PlayerModifier` every frame.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/services/Lobby.h"
#include "game/session/PlayersIndicator.h"

namespace engine {
class Image;
}

namespace Ridcore {

class ServerPanelManager : public engine::Behaviour {
 public:
  explicit ServerPanelManager(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  // Objects whose text labels show the name and the player count.
  engine::Handle<engine::GameObject> ServerName;
  engine::Handle<engine::GameObject> PlayerCount;
  engine::Handle<engine::Image> Indicator;
  // Fill ranges in order; a later match overrides an earlier one.
  std::vector<PlayersIndicator> Indicators;
  // Preview mode: the row shows PlayerModifier as its fill ratio.
  bool simulate = false;
  float PlayerModifier = 0;

  // The lobby of this row.
  engine::Lobby lobby;

  // Bound to the row's join control: joins this row's lobby.
  void Join();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowIndicator(float ratio);
  void SetCountText(int players);
};

}  // namespace Ridcore
