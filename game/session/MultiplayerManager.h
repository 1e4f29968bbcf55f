#pragma once
// The menu's lobby browser and host form.
//
// - At start, once the player is signed in, it removes the player from every
//   lobby it still belongs to (left over from an earlier session).
// - Refresh replaces the list with the first page of open lobbies (more than
//   0 free slots, oldest first, 10 per page); Continue, bound to the list's
//   scroll position, fetches the next page when the list is scrolled to its
//   end, after a 1.2 s real-time pause. Paging stops when the last page had
//   no continuation token, until the next Refresh; a failed page lets the
//   next scroll try again. Results of a query that a later Refresh replaced,
//   or that arrive after the menu is gone, are dropped.
// - Host checks the typed lobby name, stores "Mode" 0, "LobbyName" and
//   "LobbyMaxPlayers" and loads the riding scene; Join (called by a row)
//   stores "Mode" 1 and "ID" and loads it.
//
// Service failures are logged and end the step that failed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/services/Lobby.h"
#include "engine/services/QueryLobbiesOptions.h"

namespace engine {
class Text;
}

namespace Ridcore {

class MultiplayerManager : public engine::Behaviour {
 public:
  explicit MultiplayerManager(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  // Content of the scrolling list; every row is a child of it.
  engine::Handle<engine::GameObject> ContentParent;
  // Row template; its root carries a ServerPanelManager.
  std::string ServerPanelPrefab;
  // Label holding the lobby name typed in the host form.
  engine::Handle<engine::Text> ServerName;
  // Label holding the chosen number of players.
  engine::Handle<engine::Text> PlayerAmount;
  // Shown when the host form refuses its input.
  engine::Handle<engine::GameObject> warning;
  // Real-time pause before a further page is fetched.
  float pageDelay = 1.2f;

  // ---- Controls ----
  void Refresh();
  // `v`: the list's vertical scroll position (0 = scrolled to the end).
  void Continue(float v);
  void Host();
  void Join(const std::string& lobbyId);

  // ---- State ----
  // The lobbies of the last page fetched; none before the first Refresh.
  const std::optional<std::vector<engine::Lobby>>& lobbies() const { return lobbies_; }
  // True while a further page is being fetched.
  bool refreshing() const { return refreshing_; }

  // The host form's name rule: 2 to 12 UTF-16 units, each unit's low 8 bits
  // within '0'..'z', and a unit whose low 8 bits are 0x0B (as in U+200B, the
  // zero-width space) accepts the rest of the name unchecked.
  static bool AcceptsLobbyName(std::string_view name);
  // The player amount of the host form: a decimal whole number (surrounding
  // spaces ignored); an empty text reads 0; none for any other text.
  static std::optional<int> ParsePlayerAmount(std::string_view text);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine LeaveJoinedLobbies();
  engine::Routine QueryFirstPage(uint64_t query);
  engine::Routine LoadSalas(uint64_t query);
  // Takes the answer of a query as the current page and shows its rows, or logs its failure.
  void ShowPage(const engine::Task<engine::QueryResponse>& task, const char* failure);
  // Appends one row per lobby under ContentParent.
  void AddRows(const std::vector<engine::Lobby>& page);
  void ShowWarning();

  std::optional<std::vector<engine::Lobby>> lobbies_;
  engine::QueryLobbiesOptions queryOptions_;
  engine::QueryResponse response_;
  bool refreshing_ = false;
  // Counts Refresh presses; a result is used only while its query is the latest.
  uint64_t query_ = 0;
};

}  // namespace Ridcore
